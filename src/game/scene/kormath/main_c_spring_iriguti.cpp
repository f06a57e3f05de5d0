// The entrance of the passage at the foot of the ladder: dark until the burning torch lights it,
// then the far end shows through and the way ahead is open.
#include "game/scene/kormath/springFarEnd.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_spring_iriguti : public StageScene {
public:
    explicit main_c_spring_iriguti(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(lit() ? pic::main_c_spring_iriguti_fire : pic::main_c_spring_iriguti);
        boxOnly_ = picture(pic::main_c_spring_iriguti_box, 0);
        apartLidOn_ = picture(pic::main_c_spring_iriguti_k_h_b, 0);
        apartLidOff_ = picture(pic::main_c_spring_iriguti_k_b, 0);
        inLidOff_ = picture(pic::main_c_spring_iriguti_k_in, 0);
        inLidOn_ = picture(pic::main_c_spring_iriguti_k_h, 0);

        dark_ = spot("darkPassage", {60, 30, 330, 290})
                    .use(Item::wood_cloth_oil_fire, [this] { lightUp(); })
                    .use(Item::match, [this] { showMessage("マッチ一本だと心許無い・・・・", 140); })
                    .otherwise([this] { showMessage("暗くてこの先に進むのは危険だ・・・・", 125); });
        goAhead_ = spot("goAhead", {70, 30, 320, 290}).onTap(go(to::main_c_spring_susumu));
        right_ = rightArrow(to::main_c_hasigo_sita);
    }

    void refresh() override {
        const FarEnd s = farEnd(*rec);
        show(boxOnly_, lit() && s == FarEnd::BoxOnly);
        show(apartLidOn_, lit() && s == FarEnd::ApartLidOn);
        show(apartLidOff_, lit() && s == FarEnd::ApartLidOff);
        show(inLidOff_, lit() && s == FarEnd::InLidOff);
        show(inLidOn_, lit() && s == FarEnd::InLidOn);
        dark_.enabled(!lit());
        goAhead_.enabled(lit());
    }

private:
    bool lit() const { return f(Field::spring_fire) == 1; }

    eng::Handle<eng::ImageRect> farEndPicture() const {
        switch (farEnd(*rec)) {
            case FarEnd::BoxOnly:
                return boxOnly_;
            case FarEnd::ApartLidOn:
                return apartLidOn_;
            case FarEnd::ApartLidOff:
                return apartLidOff_;
            case FarEnd::InLidOff:
                return inLidOff_;
            case FarEnd::InLidOn:
                return inLidOn_;
            case FarEnd::Taken:
                break;
        }
        return {};
    }

    // The torch lights the passage for good: the light spreads over the entrance and the far end
    // shows in it, while the way ahead is already open. The torch stays in the panel.
    void lightUp() {
        hidePanel();
        hideMessage();
        dark_.enabled(false);
        auto light = picture(pic::main_c_spring_iriguti_fire, {0, 0, S.W, S.H}, 0);
        right_->toFront();
        set(Field::spring_fire, 1);
        auto far = farEndPicture();
        if (far) far->toFront();
        goAhead_.toFront();
        goAhead_.enabled(true);
        play(sequence().fade(light, 1, 800).fade(far, 1, 800).wait(800));
    }

    eng::Handle<eng::ImageRect> boxOnly_, apartLidOn_, apartLidOff_, inLidOff_, inLidOn_;
    Spot dark_, goAhead_;
    eng::Handle<eng::Button> right_;
};

KORMATH_SCENE(main_c_spring_iriguti);

}  // namespace game
