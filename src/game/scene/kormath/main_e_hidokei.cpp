// The sundial beside the spring: the screwdriver tip stood in its socket casts the shadow the clue
// is about. The tip stays in the panel; nothing is saved.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_e_hidokei : public StageScene {
public:
    explicit main_e_hidokei(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_e_hidokei);
        tip_ = picture(pic::main_e_hidokei_driver, 0);
        socket_ = spot("socket", {185, 85, 95, 95}).use(Item::driver_saki, [this] {
            playSE(snd().oiler_sound, 5);
            tipIn_ = true;
        });
        remove_ = spot("removeTip", {185, 65, 95, 115}).onTap([this] { tipIn_ = false; });
        backArrow(to::main_e_spring);
    }

    void refresh() override {
        show(tip_, tipIn_);
        socket_.enabled(!tipIn_);
        remove_.enabled(tipIn_);
    }

private:
    eng::Handle<eng::ImageRect> tip_;
    Spot socket_, remove_;
    bool tipIn_ = false;
};

KORMATH_SCENE(main_e_hidokei);

}  // namespace game
