// The metal box's lock: three number dials. The turn that completes the code opens it, the mirror
// shard is no longer needed, and the box close-up follows.
#include "game/data/puzzleSolutions.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_d_metalbox_key : public StageScene {
public:
    explicit main_d_metalbox_key(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_d_metalbox_key);
        lidLifts_ = picture(pic::main_d_metalbox_key_oopen, 0);
        Dials d;
        d.digits = {{145, 146}, {216, 146}, {289, 146}};
        d.spots = {{135, 130, 65, 80}, {210, 130, 65, 80}, {285, 130, 65, 80}};
        d.code.assign(puzzle::kMetalBoxCode.begin(), puzzle::kMetalBoxCode.end());
        d.sound = snd().metalbox_switch_sound;
        d.lowChannel = 2;
        d.highChannel = 5;
        d.opened = [this] { open(); };
        dials(std::move(d));
        backArrow(to::main_d_metalbox);
    }

private:
    void open() {
        playSE(snd().metalbox_key_open_sound, 1);
        show(lidLifts_);
        set(Field::metalbox_key, 1);
        // The shard is used up; the panel shows it gone the next time it opens.
        setItem(Item::mirror, 0);
        freezeDials();
        play(cutScene().wait(1100).move(to::main_d_metalbox));
    }

    eng::Handle<eng::ImageRect> lidLifts_;
};

KORMATH_SCENE(main_d_metalbox_key);

}  // namespace game
