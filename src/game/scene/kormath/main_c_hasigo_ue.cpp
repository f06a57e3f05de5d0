// The top of the ladder that leads down from the spring of view C.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_hasigo_ue : public StageScene {
public:
    explicit main_c_hasigo_ue(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_c_hasigo_ue);
        // Climbing up: the back arrow turned over, above the one that climbs down.
        auto up = backArrowAt(to::main_c_spring, -5, 165);
        up->setReferencePoint(eng::RefPoint::Center);
        up->rotation = 180;
        backArrow(to::main_c_hasigo_sita);
    }
};

KORMATH_SCENE(main_c_hasigo_ue);

}  // namespace game
