// Looking up inside the passage: the hole goes on upwards.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_spring_susumu_ue : public StageScene {
public:
    explicit main_c_spring_susumu_ue(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_c_quarnel_ue);
        spot("hole", {40, 0, 360, 220}).onTap([this] { showMessage("上に続いているようだ", 150); });
        backArrow(to::main_c_spring_susumu);
    }
};

KORMATH_SCENE(main_c_spring_susumu_ue);

}  // namespace game
