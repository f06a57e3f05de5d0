// The large jar in view A: its mouth leads inside.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a_tubo : public StageScene {
public:
    explicit main_a_tubo(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_a_tubo);
        spot("mouth", {180, 10, 120, 100}).onTap(go(to::main_a_tubo_naka));
        backArrow(to::main_a);
    }
};

KORMATH_SCENE(main_a_tubo);

}  // namespace game
