// View B: the door without its knob, the flower pot and the mailbox.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_b : public StageScene {
public:
    explicit main_b(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_b);
        knob_ = picture(pic::main_b_item_knob);

        spot("door", {175, 90, 130, 210}).onTap(go(to::main_b_door));
        spot("flower", {330, 200, 150, 120}).onTap(go(to::main_b_flower));
        spot("post", {50, 130, 100, 100}).onTap(go(to::main_b_post));
        leftArrow(to::main_a);
        rightArrow(to::main_c);
    }

    void refresh() override { show(knob_, f(Field::main_b_door_knob) != 0); }

private:
    eng::Handle<eng::ImageRect> knob_;
};

KORMATH_SCENE(main_b);

}  // namespace game
