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
        oiler_ = picture("img/tolvane/item_oiler_gamen.jpg", {121.5, 91.7, 115.5, 61.5});
        // The handler reaches its hotspot through the scene: a hotspot kept inside its own handler
        // would never be freed.
        spot_ = hotspot({130, 80, 100, 100});
        spot_.onEnded(
            [this] { pickUp(3, "item_oiler", "img/tolvane/item_oiler.png", 300, 200, spot_, oiler_); });
        if (f("item_oiler") == 1) {
            oiler_->alpha = 0;
            spot_.enabled(false);
        }
        backArrow("main_a");
    }

private:
    eng::Handle<eng::ImageRect> oiler_;
    Hotspot spot_;
};

KORMATH_SCENE(main_a_mini_tubo);

}  // namespace game
