// The small jar in view A: the oiler lies in it until it is taken.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a_mini_tubo : public StageScene {
public:
    explicit main_a_mini_tubo(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_a_mini_tubo);
        oiler_ = picture(pic::item_oiler_gamen);
        // The answer reaches its spot through the scene: a spot kept inside its own answer would
        // never be freed.
        oilerSpot_ = spot("oiler", {130, 80, 100, 100});
        oilerSpot_.onTap([this] { pickUp(Item::oiler, oilerSpot_, oiler_); });
        backArrow(to::main_a);
    }

    void refresh() override {
        show(oiler_, !taken(Item::oiler));
        oilerSpot_.enabled(!taken(Item::oiler));
    }

private:
    eng::Handle<eng::ImageRect> oiler_;
    Spot oilerSpot_;
};

KORMATH_SCENE(main_a_mini_tubo);

}  // namespace game
