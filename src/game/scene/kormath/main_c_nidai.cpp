// The cart standing in view C. Climbing onto it reaches the lamp; pushing it rolls it back into
// view D.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_nidai : public StageScene {
public:
    explicit main_c_nidai(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        const bool dark = f(Field::main_c_dennkyuu) == 1;
        background(dark ? pic::main_c_nidai_no_light : pic::main_c_nidai);
        dry_ = picture(pic::main_d_nidai_move_nasi, 0);
        // The key glimpsed in the lamp above.
        keyDark_ = picture(pic::main_c_nidai_key);
        keyLit_ = picture(pic::main_c_nidai_key_light);

        lamp_ = spot("lamp", {50, 0, 180, 120}).onTap([this] { climbUp(); });
        push_ = spot("push", {140, 180, 220, 140}).onTap([this] { pushBack(); });
        backArrow(to::main_c);
        black_ = picture("img/black_back.jpg", {0, 0, S.W, S.H}, 0);
    }

    void refresh() override {
        const bool dark = f(Field::main_c_dennkyuu) == 1;
        const bool key = !taken(Item::book_key);
        show(keyDark_, key && dark);
        show(keyLit_, key && !dark);
    }

private:
    void climbUp() {
        lamp_.enabled(false);
        push_.enabled(false);
        play(cutScene().fade(black_, 1, 300).wait(300).move(to::main_c_light));
    }

    // The cart rolls back into view D, where it stands again with its wheel.
    void pushBack() {
        playSE(snd().nidai_move_sound, 3);
        lamp_.enabled(false);
        push_.enabled(false);
        set(Field::main_d_syarin, 1);
        Seq s = cutScene().background(pic::main_d_nidai_move).hide(keyDark_).hide(keyLit_);
        if (f(Field::valve) == 1) s.show(dry_);
        play(s.wait(1000).move(to::main_d_nidai));
    }

    eng::Handle<eng::ImageRect> dry_, keyDark_, keyLit_, black_;
    Spot lamp_, push_;
};

KORMATH_SCENE(main_c_nidai);

}  // namespace game
