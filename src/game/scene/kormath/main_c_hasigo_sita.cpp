// The foot of the ladder: a dark passage opens to the left.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_hasigo_sita : public StageScene {
public:
    explicit main_c_hasigo_sita(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_c_hasigo_sita);
        leftArrowAt(to::main_c_spring_iriguti, 0, 215);
        // Climbing up: the back arrow turned over.
        auto up = backArrowAt(to::main_c_hasigo_ue, -5, 165);
        up->setReferencePoint(eng::RefPoint::Center);
        up->rotation = 180;
    }
};

KORMATH_SCENE(main_c_hasigo_sita);

}  // namespace game
