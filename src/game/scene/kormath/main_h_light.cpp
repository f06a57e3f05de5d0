// The lamp of view H. Its bulb is burnt out: pulling the cord only tells so. With the new bulb
// screwed in, the first pull lights the lamp, and the switch box below can be looked at.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_h_light : public StageScene {
public:
    explicit main_h_light(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_h_light);
        empty_ = picture(pic::main_h_light_nasi, 0);
        pulled_ = picture(pic::main_h_light_hiku, 0);
        cord_ = spot("cord", {250, 80, 45, 200}).onTouch([this](const eng::TouchEvent& e) { onCord(e); });
        socket_ = spot("socket", {170, 70, 90, 100}).use(Item::dennkyuu, [this] { swapBulb(); });
        lit_ = picture(pic::main_h_light_light, 0);
        toSwitch_ = spot("toSwitch", {180, 250, 170, 70}).onTap(go(to::main_h_switch));
        backArrow(to::main_h);
    }

    void refresh() override {
        const int bulb = f(Field::main_h_dennkyuu);
        show(lit_, bulb == 2);
        cord_.enabled(bulb != 2);
        socket_.enabled(bulb == 0);
        toSwitch_.enabled(bulb == 2);
    }

private:
    // The burnt-out bulb comes out, and a moment later the new one is in.
    void swapBulb() {
        playSE(snd().bulb2_sound, 1);
        hideMessage();
        cord_.enabled(false);
        socket_.enabled(false);
        set(Field::main_h_dennkyuu, 1);
        setItem(Item::dennkyuu, 0);
        play(cutScene().show(empty_).wait(1200).sound(snd().bulb2_sound, 2).hide(empty_));
    }

    // The cord hangs down while held; moving the finger or letting go counts as a pull.
    void onCord(const eng::TouchEvent& e) {
        switch (e.phase) {
            case eng::TouchPhase::Began:
                show(pulled_);
                playSE(snd().lump_switch1_sound, pullChannel_);
                break;
            case eng::TouchPhase::Moved:
                hide(pulled_);
                pull(0.6);
                break;
            case eng::TouchPhase::Ended:
                hide(pulled_);
                playSE(snd().lump_switch2_sound, releaseChannel_);
                pull(0.5);
                break;
            case eng::TouchPhase::Cancelled:
                hide(pulled_);
                break;
        }
    }

    void pull(double strength) {
        switch (f(Field::main_h_dennkyuu)) {
            case 0:
                showMessage("電球が切れているようだ・・・・", 135, 20, strength);
                break;
            case 1:
                cord_.enabled(false);
                hideMessage();
                set(Field::main_h_dennkyuu, 2);
                toSwitch_.enabled(true);
                play(sequence().fade(lit_, 1, 800).wait(800));
                break;
            default:
                break;
        }
    }

    eng::Handle<eng::ImageRect> empty_, pulled_, lit_;
    Spot cord_, socket_, toSwitch_;
    RotatingChannel pullChannel_{1, 5}, releaseChannel_{6, 10};
};

KORMATH_SCENE(main_h_light);

}  // namespace game
