// The pipe at the bottom of the hole: a wooden stick is stuck in it, and a valve handle fitted on
// it turns the spring of view C off and on again.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a_hole_pipe : public StageScene {
public:
    explicit main_a_hole_pipe(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(taken(Item::wood) ? pic::main_a_hole_pipe : pic::main_a_hole_pipe_wood);
        valve_ = picture(pic::main_a_hole_pipe_valve);
        turned_ = picture(pic::main_a_hole_pipe_valve2, 0);
        // The spring of view C as it runs dry or fills again, in the order the turn shows them.
        for (const Picture& p : {pic::main_c_spring, pic::main_c_spring_anim1, pic::main_c_spring_anim3,
                                 pic::main_c_spring_nasi})
            spring_.push_back(picture(p, 0));
        cart_ = picture(pic::main_c_spring_nidai_move, 0);

        valveSpot_ = spot("valve", {185, 100, 110, 110}).id("click_zone05");
        valveSpot_.use(Item::valve, [this] { fitHandle(); }).otherwise([this] { askTurn(); });
        stick_ = spot("stick", {130, 55, 90, 250});
        stick_.onTap([this] { pickUp(Item::wood, stick_); });
        backArrow(to::main_a_hole);
    }

    void refresh() override {
        backdrop(taken(Item::wood) ? pic::main_a_hole_pipe : pic::main_a_hole_pipe_wood);
        show(valve_, f(Field::valve_tyakudatu) == 1);
        stick_.enabled(!taken(Item::wood));
    }

private:
    void fitHandle() {
        if (f(Field::valve_tyakudatu) == 1) return askTurn();
        playSE(snd().valve_tukeru_sound, 1);
        set(Field::valve_tyakudatu, 1);
        useUp(Item::valve);
    }

    void askTurn() {
        if (f(Field::valve_tyakudatu) != 1) return;
        const bool turnOff = f(Field::valve) == 0;
        S.E.alerts().show({.title = "",
                           .message = turnOff ? "バルブを回しますか？" : "バルブを戻しますか？",
                           .buttons = {"YES", "NO"},
                           .onAnswer = guard([this, turnOff](int index) {
                               if (index == 1) turnValve(turnOff);
                           })});
    }

    // The handle turns twice, then the pipe shows for a moment the spring of view C running dry
    // (off) or filling again (on) in four pictures, the cart in front; the controls come back 800 ms
    // after the spring starts to fade.
    void turnValve(bool off) {
        valveSpot_.enabled(false);
        set(Field::valve, off ? 1 : 0);
        Seq seq = cutScene();
        for (int turn = 0; turn < 2; ++turn)
            seq.wait(turn == 0 ? 300 : 0)
                .hide(turned_)
                .front(turned_)
                .fade(turned_, 1, 500)
                .sound(snd().valve_sound, 1)
                .wait(500)
                .hide(valve_)
                .then([this, off, turn] {
                    if (turn == 0 || !off) fade(valve_, 1, 500);
                })
                .wait(500);
        // Off: full, anim1, anim3, dry. On: the same backwards.
        auto spring = [this, off](int i) { return spring_[off ? i : 3 - i]; };
        for (int i = 0; i < 4; ++i) {
            if (i == 1) seq.hide(turned_).sound(snd().water_sound, 1).show(valve_);  // under the spring
            if (i >= 2) seq.hide(spring(i - 2));
            seq.front(spring(i)).fade(spring(i), 1, i == 0 ? 400 : 1200);
            if (i == 0 && f(Field::main_d_syarin) == 2) seq.fade(cart_, 1, 400);
            seq.front(cart_).wait(i == 3 ? 1600 : 1200);
        }
        play(seq.then([this] { valveSpot_.enabled(true); })
                 .wait(500)
                 .fade(spring(2), 0, 500)
                 .fade(spring(3), 0, 500)
                 .fade(cart_, 0, 500)
                 .wait(300));
    }

    eng::Handle<eng::ImageRect> valve_, turned_, cart_;
    std::vector<eng::Handle<eng::ImageRect>> spring_;
    Spot valveSpot_, stick_;
};

KORMATH_SCENE(main_a_hole_pipe);

}  // namespace game
