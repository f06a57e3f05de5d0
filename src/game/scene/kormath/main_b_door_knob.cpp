// The empty socket of the door's knob: the knob found in the large jar fits it.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_b_door_knob : public StageScene {
public:
    explicit main_b_door_knob(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_b_door_knob);
        socket_ = spot("socket", {155, 74, 160, 180}).use(Item::door_knob, [this] { fitKnob(); });
        backArrow(to::main_b_door);
    }

    void refresh() override {
        const bool fitted = f(Field::main_b_door_knob) != 0;
        backdrop(fitted ? pic::main_b_door_knob_ari : pic::main_b_door_knob);
        socket_.enabled(!fitted);
    }

private:
    void fitKnob() {
        playSE(snd().door_knob_sound, 1);
        set(Field::main_b_door_knob, 1);
        useUp(Item::door_knob);
    }

    Spot socket_;
};

KORMATH_SCENE(main_b_door_knob);

}  // namespace game
