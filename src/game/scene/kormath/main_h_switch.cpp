// The switch box of view H, lit by the lamp. The memo lying on it can be taken; the lid is locked
// by the dial lock below it. Opened, the box shows the lever of the house lights: pulled, it lights
// view F, which then shows, dark first and then lit.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_h_switch : public StageScene {
public:
    explicit main_h_switch(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_h_switch);
        leverPulled_ = picture(pic::main_h_switch_open_hiku, 0);
        ajar_ = picture(pic::main_h_switch_tyotto, 0);
        memoPicture_ = picture(pic::main_h_switch_memo);

        lever_ = spot("lever", {170, 130, 160, 130}).onTap([this] { pullLever(); });
        close_ = spot("close", {330, 80, 160, 220}).onTap([this] {
            playSE(snd().metalbox_close_sound, closeChannel_);
            open_ = false;
        });
        memo_ = spot("memo", {190, 20, 80, 80});
        memo_.onTap([this] {
            if (f(Field::main_h_switch) == 1)
                showMessage("もう必要無さそうだ・・・・", 155);
            else
                pickUp(Item::memo, memo_, memoPicture_);
        });
        lid_ = spot("lid", {120, 100, 100, 140})
                   .onTouch([this](const eng::TouchEvent& e) {
                       if (f(Field::main_h_switch) == 1)
                           hideMessage();
                       else
                           rattle(e, snd().metalbox_close_sound, closeChannel_, ajar_);
                   })
                   .onTap([this] {
                       if (f(Field::main_h_switch) != 1) return;
                       playSE(snd().metalbox_open_sound, openChannel_);
                       open_ = true;
                   });
        dial_ = spot("dial", {130, 210, 80, 80}).onTap(go(to::main_h_switch_angou));
        backArrow(to::main_h);
    }

    void refresh() override {
        const bool lights = f(Field::home_denki) != 0;
        backdrop(open_ ? pic::main_h_switch_open : pic::main_h_switch);
        show(leverPulled_, open_ && lights);
        show(memoPicture_, !taken(Item::memo));
        memo_.enabled(!taken(Item::memo));
        lever_.enabled(open_ && !lights);
        close_.enabled(open_);
        lid_.enabled(!open_);
        dial_.enabled(!open_ && f(Field::main_h_switch) != 1);
    }

private:
    // The house lights come on: view F shows in the dark, then lit, and the player is taken there.
    void pullLever() {
        playSE(snd().home_switch_sound, 1);
        hideMessage();
        show(leverPulled_);
        for (Spot* s : {&lever_, &close_, &memo_}) s->enabled(false);
        set(Field::home_denki, 1);
        auto dark = picture(pic::main_f, 0);
        auto lit = picture(pic::main_f_light, 0);
        play(
            cutScene().wait(500).fade(dark, 1, 800).wait(1800).fade(lit, 1, 800).wait(1000).move(to::main_f));
    }

    eng::Handle<eng::ImageRect> leverPulled_, ajar_, memoPicture_;
    Spot lever_, close_, memo_, lid_, dial_;
    RotatingChannel openChannel_{2, 4}, closeChannel_{5, 7};
    bool open_ = false;
};

KORMATH_SCENE(main_h_switch);

}  // namespace game
