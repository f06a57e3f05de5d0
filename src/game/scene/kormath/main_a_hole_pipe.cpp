// The pipe at the bottom of the hole: a wooden stick is stuck in it, and a valve handle fitted on
// it turns the spring of view C off and on again.
#include "game/getItemPanelGroup.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

namespace {
constexpr int kValveHandle = 23;
}  // namespace

class main_a_hole_pipe : public StageScene {
public:
    explicit main_a_hole_pipe(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        const bool stickTaken = f("item_wood") == 1;
        background(stickTaken ? "img/tolvane/main_a_hole_pipe.jpg" : "img/tolvane/main_a_hole_pipe_wood.jpg");
        valve_ = picture("img/tolvane/main_a_hole_pipe_valve.jpg", {199, 116, 85, 71.5});
        valve_->alpha = f("valve_tyakudatu") == 1 ? 1 : 0;

        valveSpot_ = hotspot({185, 100, 110, 110}).id("click_zone05");
        valveSpot_.onEnded([this] { onValve(); });
        stick_ = hotspot({130, 55, 90, 250});
        stick_.onEnded([this] {
            stick_.enabled(false);
            replaceBackground("img/tolvane/main_a_hole_pipe.jpg");
            pickUp(24, "item_wood", "img/tolvane/item_wood.png", 300, 200, stick_);
        });
        stick_.enabled(!stickTaken);
        back_ = backArrow("main_a_hole");
    }

private:
    void onValve() {
        if (f("valve_tyakudatu") == 1) {
            const bool turnOff = f("valve") == 0;
            S.E.alerts().show({.title = "",
                               .message = turnOff ? "バルブを回しますか？" : "バルブを戻しますか？",
                               .buttons = {"YES", "NO"},
                               .onAnswer = guard([this, turnOff](int index) {
                                   if (index == 1) turnValve(turnOff);
                               })});
            return;
        }
        if (selectedItem() == kValveHandle) {
            playSE(snd().valve_tukeru_sound, 1);
            valve_->alpha = 1;
            set("valve_tyakudatu", 1);
            setItem(kValveHandle, 0);
            viewPanel();
        }
    }

    // The handle turns twice, then the pipe shows for a moment the spring of view C running dry
    // (off) or filling again (on).
    void turnValve(bool off) {
        valveSpot_.enabled(false);
        // The valve answers again while the last turn's spring is still fading: the controls of
        // that turn must not come back in the middle of this one.
        if (restore_) S.E.clock().cancel(restore_);
        for (auto& a : arrows()) S.E.clock().cancelTweensOf(a.get());
        S.E.clock().cancelTweensOf(S.backToOpeningButton.get());
        if (S.itemPanelHandler) S.E.clock().cancelTweensOf(S.itemPanelHandler->itemButton.get());
        beginCutScene();
        set("valve", off ? 1 : 0);

        after(300, [this, off] {
            turned_ = picture("img/tolvane/main_a_hole_pipe_valve2.jpg", {200.5, 116.5, 80, 70}, 0);
            tween(turned_, alphaTo(1), during(500));
            playSE(snd().valve_sound, 1);
            after(500, [this, off] {
                valve_->alpha = 0;
                tween(valve_, alphaTo(1), during(500));
                after(500, [this, off] {
                    turned_->alpha = 0;
                    tween(turned_, alphaTo(1), during(500));
                    playSE(snd().valve_sound, 1);
                    after(500, [this, off] {
                        valve_->alpha = 0;
                        if (!off) tween(valve_, alphaTo(1), during(500));
                        after(500, [this, off] { showSpring(off); });
                    });
                });
            });
        });
    }

    void showSpring(bool off) {
        const std::string dir = "img/tolvane/";
        spring1_ = fullPicture(dir + (off ? "main_c_spring.jpg" : "main_c_spring_nasi.jpg"), 0);
        tween(spring1_, alphaTo(1), during(400));
        if (f("main_d_syarin") == 2) {
            cart_ = picture(dir + "main_c_spring_nidai_move.jpg", {407, 0, 73, 205}, 0);
            tween(cart_, alphaTo(1), during(400));
        }
        after(1200, [this, off, dir] {
            turned_->alpha = 0;
            valve_->alpha = 0;
            playSE(snd().water_sound, 1);
            spring2_ = fullPicture(dir + (off ? "main_c_spring_anim1.jpg" : "main_c_spring_anim3.jpg"), 0);
            tween(spring2_, alphaTo(1), during(1200));
            valve_->alpha = 1;  // underneath the spring, ready for when it fades out
            cart_->toFront();
            after(1200, [this, off, dir] {
                spring1_->removeSelf();
                spring1_ =
                    fullPicture(dir + (off ? "main_c_spring_anim3.jpg" : "main_c_spring_anim1.jpg"), 0);
                tween(spring1_, alphaTo(1), during(1200));
                cart_->toFront();
                after(1200, [this, off, dir] {
                    spring2_->removeSelf();
                    spring2_ = fullPicture(dir + (off ? "main_c_spring_nasi.jpg" : "main_c_spring.jpg"), 0);
                    tween(spring2_, alphaTo(1), during(1200));
                    cart_->toFront();
                    after(1600, [this] { finish(); });
                });
            });
        });
    }

    void finish() {
        for (auto& p : {spring1_, spring2_, cart_}) tween(p, alphaTo(0), during(500, 500));
        valveSpot_.enabled(true);
        // The back arrow, the menu button and the panel button come back after 800 ms.
        restore_ = after(800, [this] { endCutScene(); });
    }

    eng::Handle<eng::ImageRect> valve_, turned_, spring1_, spring2_, cart_;
    Hotspot valveSpot_, stick_;
    eng::TimerHandle restore_;
    eng::Handle<eng::Button> back_;
};

KORMATH_SCENE(main_a_hole_pipe);

}  // namespace game
