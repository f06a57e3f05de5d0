// The patch of floor in view G lit by the window: the unfolded memo laid on it lets the light
// through and shows the digits of the switch box in view H. The memo stays in the panel.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_g_floor : public StageScene {
public:
    explicit main_g_floor(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_g_floor);
        memo_ = spot("memo", {120, 50, 240, 240}).use(Item::memo, [this] {
            // Only the unfolded memo shows anything; folded it is just a piece of paper.
            if (item(Item::memo) != 2) return;
            playSE(snd().book_page_sound, 1);
            memoLaid_ = true;
        });
        lift_ = spot("lift", {120, 50, 240, 240}).onTap([this] {
            playSE(snd().book_page_sound, 1);
            memoLaid_ = false;
        });
        backArrow(to::main_g);
    }

    void refresh() override {
        backdrop(memoLaid_ ? pic::main_g_floor_memo : pic::main_g_floor);
        memo_.enabled(!memoLaid_);
        lift_.enabled(memoLaid_);
    }

private:
    Spot memo_, lift_;
    bool memoLaid_ = false;
};

KORMATH_SCENE(main_g_floor);

}  // namespace game
