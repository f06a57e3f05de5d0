// The dial lock of the switch box in view H: three digits, all 0 on every visit. The code opens the
// lid at once, and the memo that gave it away is no longer needed.
#include <vector>

#include "game/data/puzzleSolutions.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_h_switch_angou : public StageScene {
public:
    explicit main_h_switch_angou(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_h_switch_angou);
        dials({.digits = {{145, 137}, {216, 137}, {289, 137}},
               .spots = {{135, 130, 65, 80}, {210, 130, 65, 80}, {285, 130, 65, 80}},
               .code = std::vector<int>(puzzle::kSwitchBoxCode.begin(), puzzle::kSwitchBoxCode.end()),
               .sound = snd().metalbox_switch_sound,
               .lowChannel = 2,
               .highChannel = 5,
               .opened = [this] { open(); }});
        backArrow(to::main_h_switch);
    }

private:
    void open() {
        playSE(snd().key_sound, 1);
        set(Field::main_h_switch, 1);
        setItem(Item::memo, 0);
        freezeDials();
        play(cutScene().wait(800).move(to::main_h_switch, {eng::Transition::Effect::CrossFade, 200}));
    }
};

KORMATH_SCENE(main_h_switch_angou);

}  // namespace game
