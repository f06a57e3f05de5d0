// The foot of the open house door: the iron plate lies there until it is picked up.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_e_door_metal : public StageScene {
public:
    explicit main_e_door_metal(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_e_door_metal_nasi);
        plate_ = picture(pic::main_e_door_metal);
        plateSpot_ = spot("plate", {80, 70, 290, 180});
        plateSpot_.onTap([this] { pickUp(Item::metal, plateSpot_, plate_); });
        backArrow(to::main_e_door);
    }

    void refresh() override {
        show(plate_, !taken(Item::metal));
        plateSpot_.enabled(!taken(Item::metal));
    }

private:
    eng::Handle<eng::ImageRect> plate_;
    Spot plateSpot_;
};

KORMATH_SCENE(main_e_door_metal);

}  // namespace game
