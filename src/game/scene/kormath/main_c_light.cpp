// The hanging lamp of view C, seen from the top of the cart. The book key hangs under it on a
// wire, which the pliers cut; behind its cover burns a hot bulb, which only the cloth can take.
// Once the bulb is gone the lamp is dark for the rest of the game.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_light : public StageScene {
public:
    explicit main_c_light(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(dark() ? pic::main_c_light_off : pic::main_c_light);
        key_ = picture(pic::main_c_light_key, 0);
        keySwing_ = picture(pic::main_c_light_key_move, 0);
        darkKey_ = picture(pic::main_c_light_off_key, 0);
        darkKeySwing_ = picture(pic::main_c_light_off_key_move, 0);
        open_ = picture(pic::main_c_light_open, 0);
        openKey_ = picture(pic::main_c_light_open_key, 0);
        darkOpen_ = picture(pic::main_c_light_off_open, 0);
        darkOpenKey_ = picture(pic::main_c_light_off_open_key, 0);

        openCover_ = spot("openCover", {150, 60, 100, 100}).onTap([this] { openCover(); });
        bulb_ = spot("bulb", {180, 60, 90, 100}).use(Item::nuno, [this] { takeBulb(); }).otherwise([this] {
            showMessage("熱くて触れない・・・・", 170);
        });
        closeCover_ = spot("closeCover", {100, 30, 70, 130}).onTap([this] { closeCover(); });
        // The pliers cut the wire when the touch ends; anything else only sets the key swinging.
        keySpot_ = spot("key", {180, 130, 80, 80})
                       .id("click_zone01")
                       .onTouch([this](const eng::TouchEvent& e) { touchKey(e); })
                       .use(Item::nipper, [this] { cutWire(); });
        backArrow(to::main_c_nidai);

        // Climbing onto the cart: the view comes out of the black.
        auto black = picture("img/black_back.jpg", {0, 0, S.W, S.H}, 1);
        tween(black, alphaTo(0), during(300, 200));
        playSE(snd().nidai_sound, 1);
    }

    void refresh() override {
        const bool lit = !dark();
        const bool key = !taken(Item::book_key);
        const bool resting = !coverOpen_ && key;
        backdrop(lit ? pic::main_c_light : pic::main_c_light_off);
        show(key_, resting && lit && !swinging_);
        show(keySwing_, resting && lit && swinging_);
        show(darkKey_, resting && !lit && !swinging_);
        show(darkKeySwing_, resting && !lit && swinging_);
        show(open_, coverOpen_ && lit);
        show(openKey_, coverOpen_ && lit && key);
        show(darkOpen_, coverOpen_ && !lit);
        show(darkOpenKey_, coverOpen_ && !lit && key);
        openCover_.enabled(!coverOpen_);
        bulb_.enabled(coverOpen_ && lit);
        closeCover_.enabled(coverOpen_);
        keySpot_.enabled(resting);
    }

private:
    bool dark() const { return f(Field::main_c_dennkyuu) == 1; }

    void touchKey(const eng::TouchEvent& e) {
        if (selected(Item::nipper)) return;  // the cut waits for the end of the touch
        hideMessage();
        swinging_ = e.phase == eng::TouchPhase::Began;
        if (swinging_) playSE(snd().key_move_sound, keyChannel_.next());
    }

    void openCover() {
        playSE(snd().densyoku_open_sound, openChannel_.next());
        hideMessage();
        coverOpen_ = true;
    }

    void closeCover() {
        playSE(snd().densyoku_close_sound, closeChannel_.next());
        hideMessage();
        coverOpen_ = false;
    }

    // The key drops; the pliers leave the panel at once, the key arrives a moment later.
    void cutWire() {
        playSE(snd().harigane_sound, 1);
        hideMessage();
        keySpot_.enabled(false);
        openCover_.enabled(false);
        play(
            blocking().hide(key_).hide(darkKey_).then([this] { useUp(Item::nipper); }).wait(900).then([this] {
                pickUp(Item::book_key, keySpot_);
            }));
    }

    // The cloth takes the hot bulb: the lamp goes dark, then the bulb is in hand.
    void takeBulb() {
        playSE(snd().bulb_sound, 2);
        hideMessage();
        bulb_.enabled(false);
        closeCover_.enabled(false);
        Seq s = blocking()
                    .wait(1400)
                    .hide(open_)
                    .hide(openKey_)
                    .hide(key_)
                    .show(darkOpen_)
                    .then([this] {
                        setItem(Item::dennkyuu, 1);
                        set(Field::item_dennkyuu, 1);
                        set(Field::main_c_dennkyuu, 1);
                    })
                    .background(pic::main_c_light_off);
        if (!taken(Item::book_key)) s.show(darkOpenKey_);
        play(s.wait(700).then([this] { pickUp(Item::dennkyuu, bulb_); }));
    }

    bool coverOpen_ = false;
    bool swinging_ = false;
    eng::Handle<eng::ImageRect> key_, keySwing_, darkKey_, darkKeySwing_;
    eng::Handle<eng::ImageRect> open_, openKey_, darkOpen_, darkOpenKey_;
    Spot openCover_, bulb_, closeCover_, keySpot_;
    RotatingChannel openChannel_{6, 8}, closeChannel_{3, 5}, keyChannel_{9, 11};
};

KORMATH_SCENE(main_c_light);

}  // namespace game
