// The small jar in view A: the oiler lies in it until it is taken.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a_mini_tubo : public StageScene {
public:
    explicit main_a_mini_tubo(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background("img/tolvane/main_a_mini_tubo.jpg");
        auto oiler = picture("img/tolvane/item_oiler_gamen.jpg", {121.5, 91.7, 115.5, 61.5});
        Hotspot spot = hotspot({130, 80, 100, 100});
        spot.onEnded([this, spot, oiler] {
            pickUp(3, "item_oiler", "img/tolvane/item_oiler.png", 300, 200, spot, oiler);
        });
        if (f("item_oiler") == 1) {
            oiler->alpha = 0;
            spot.enabled(false);
        }
        backArrow("main_a");
    }
};

KORMATH_SCENE(main_a_mini_tubo);

}  // namespace game
