// The shed of view E: the wheel lies inside.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

// Offers the wheel for pickup: a tap passes the item, its spot and its picture to pickUp(), and
// refresh() shows or hides them by whether the item is taken.
class main_e_monooki : public StageScene {
public:
    explicit main_e_monooki(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_e_monooki);
        wheel_ = picture(pic::main_e_monooki_syarin);
        wheelSpot_ = spot("wheel", {160, 120, 150, 150});
        wheelSpot_.onTap([this] { pickUp(Item::syarin, wheelSpot_, wheel_); });
        backArrow(to::main_e);
    }

    void refresh() override {
        // View E tests the same item for its own wheel picture, so both views agree.
        show(wheel_, !taken(Item::syarin));
        wheelSpot_.enabled(!taken(Item::syarin));
    }

private:
    eng::Handle<eng::ImageRect> wheel_;
    Spot wheelSpot_;
};

KORMATH_SCENE(main_e_monooki);

}  // namespace game
