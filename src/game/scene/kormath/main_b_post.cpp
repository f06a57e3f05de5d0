// The mailbox of view B. A chain hangs inside; its hook takes the screwdriver tip, and the tip,
// raised on the chain, works as a fixed screwdriver: it turns a screw off the oiler and takes the
// screws out of the small screwed box.
#include "game/data/itemCatalogue.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_b_post : public StageScene {
public:
    explicit main_b_post(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_b_post);
        chain_ = picture(pic::main_b_post_open_chain, 0);
        tipAtRest_ = picture(pic::main_b_post_open_saki, 0);
        raisedChain_ = picture(pic::main_b_post_open_chain_move, 0);
        raisedTip_ = picture(pic::main_b_post_saki_move, 0);

        open_ = spot("open", {70, 90, 150, 150}).onTap([this] { openBox(); });
        close_ = spot("close", {340, 0, 150, 320}).onTap([this] { closeBox(); });
        chainSpot_ = spot("chain", {160, 200, 160, 100}).onTap([this] { raiseChain(); });
        hook_ = spot("hook", {160, 80, 150, 125})
                    .use(Item::driver_saki, [this] { attachTip(); })
                    .otherwise([this] { dropChain(); });
        // Over the close spot where they overlap.
        tool_ = spot("tool", {160, 80, 260, 125}).onTap([this] { useTool(); });
        backArrow(to::main_b);

        // What the tip has just worked on, above everything in the scene.
        oiler_ = picture(closeUpImage(number(Item::oiler), 1), {115, 60, 300, 200}, 0);
        oilerScrew_ = picture(pic::item_oiler_off, {194, 145.5, 50, 42}, 0);
        box_ = picture(closeUpImage(number(Item::box), 1), {120, 60, 200, 200}, 0);
        boxOpen_ = picture(closeUpImage(number(Item::box), 2), {120, 60, 200, 200}, 0);
    }

    void refresh() override {
        const bool raised = state_ == State::RaisedEmpty || state_ == State::RaisedWithTip;
        const bool working = work_ != Work::None;
        backdrop(state_ == State::Closed ? pic::main_b_post : pic::main_b_post_open);
        show(chain_, state_ == State::Open);
        show(tipAtRest_, state_ == State::Open && f(Field::post_driver_saki) == 1);
        show(raisedChain_, raised);
        show(raisedTip_, state_ == State::RaisedWithTip);
        open_.enabled(state_ == State::Closed);
        close_.enabled(state_ != State::Closed && !working);
        chainSpot_.enabled(state_ == State::Open);
        hook_.enabled(state_ == State::RaisedEmpty);
        tool_.enabled(state_ == State::RaisedWithTip && !working);
        show(oiler_, work_ == Work::Oiler);
        show(oilerScrew_, work_ == Work::Oiler);
        hide(box_);
        show(boxOpen_, work_ == Work::Box);
    }

private:
    enum class State { Closed, Open, RaisedEmpty, RaisedWithTip };
    enum class Work { None, Oiler, Box };  // what shows until the tap that puts it away

    void openBox() {
        playSE(snd().hikidasi_open2_sound, 3);
        state_ = State::Open;
    }

    void closeBox() {
        playSE(snd().hikidasi_close2_sound, 4);
        state_ = State::Closed;
    }

    void raiseChain() {
        playSE(snd().chain_sound, 1);
        state_ = f(Field::post_driver_saki) == 1 ? State::RaisedWithTip : State::RaisedEmpty;
    }

    // The chain falls back, with the tip if it hangs on it.
    void dropChain() {
        playSE(snd().chain_sound, 2);
        playSE(snd().driver_put_sound, 5);
        state_ = State::Open;
    }

    void attachTip() {
        playSE(snd().driver_sound, 2);
        set(Field::post_driver_saki, 1);
        useUp(Item::driver_saki);
        justAttached_ = true;
        state_ = State::RaisedWithTip;
    }

    void useTool() {
        if (selected(Item::oiler) && item(Item::oiler) == 1) return work(Item::oiler);
        if (selected(Item::box) && item(Item::box) == 1) return work(Item::box);
        if (justAttached_) {
            justAttached_ = false;
            return dropChain();
        }
        ask("ドライバーの先を外しますか？", {"YES", "NO"}, [this](int button) {
            if (button == 1)
                takeTip();
            else
                dropChain();
        });
    }

    void takeTip() {
        playSE(snd().driver_sound, 1);
        set(Field::post_driver_saki, 0);
        setItem(Item::driver_saki, 1);
        viewPanel();
        justAttached_ = false;
        state_ = State::RaisedEmpty;
    }

    // The tip turns the screws out of the item held up to it: the item large, then without its
    // screws, until a tap anywhere puts it away. Nothing takes touches meanwhile.
    void work(Item i) {
        const bool oiler = i == Item::oiler;
        work_ = oiler ? Work::Oiler : Work::Box;
        tool_.enabled(false);
        close_.enabled(false);
        setItem(i, 2);
        Seq s = cutScene().show(oiler ? oiler_ : box_).wait(800);
        if (oiler)
            s.show(oilerScrew_);
        else
            s.show(boxOpen_).hide(box_);
        play(s.sound(snd().neji_sound, 10).wait(800).then([this] {
            dismiss_ = screenSpot("dismiss", {0, 0, S.W, S.H}).onTap([this] {
                dismiss_.remove();
                work_ = Work::None;
            });
        }));
    }

    State state_ = State::Closed;
    bool justAttached_ = false;
    Work work_ = Work::None;
    eng::Handle<eng::ImageRect> chain_, tipAtRest_, raisedChain_, raisedTip_;
    eng::Handle<eng::ImageRect> oiler_, oilerScrew_, box_, boxOpen_;
    Spot open_, close_, chainSpot_, hook_, tool_, dismiss_;
};

KORMATH_SCENE(main_b_post);

}  // namespace game
