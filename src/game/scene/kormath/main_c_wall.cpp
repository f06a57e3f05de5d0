// The wall above the spring of view C, to look at.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_wall : public StageScene {
public:
    explicit main_c_wall(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_c_wall);
        backArrow(to::main_c_spring);
    }
};

KORMATH_SCENE(main_c_wall);

}  // namespace game
