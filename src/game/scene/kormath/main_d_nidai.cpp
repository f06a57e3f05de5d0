// The cart at the border of views C and D, seen from view D. It has lost a wheel; with the wheel
// fitted it rolls over into view C.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_d_nidai : public StageScene {
public:
    explicit main_d_nidai(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(cartPicture());
        dryFloor_ = picture(pic::main_d_nidai_move_nasi, 0);
        wheel_ = spot("wheel", {30, 120, 130, 150}).use(Item::syarin, [this] { fitWheel(); });
        push_ = spot("push", {0, 20, 450, 250}).onTap([this] { push(); });
        // Back to the view the player came from: view C looks at the cart from its side.
        backArrowDo([this] { move(previousScene() == "main_c" ? to::main_c : to::main_d); });
    }

    void refresh() override {
        backdrop(cartPicture());
        const int cart = f(Field::main_d_syarin);
        wheel_.enabled(cart == 0);
        push_.enabled(cart == 1);
    }

private:
    const Picture& cartPicture() const {
        switch (f(Field::main_d_syarin)) {
            case 0:
                return pic::main_d_nidai;
            case 1:
                return pic::main_d_nidai_syarin;
            default:
                return pic::main_d_nidai_nasi;
        }
    }

    void fitWheel() {
        playSE(snd().syarin_sound, 1);
        set(Field::main_d_syarin, 1);
        useUp(Item::syarin);
    }

    // The cart rolls over into view C, where the next scene shows it standing.
    void push() {
        push_.enabled(false);
        set(Field::main_d_syarin, 2);
        play(cutScene()
                 .sound(snd().nidai_move_sound, 2)
                 .background(pic::main_d_nidai_move)
                 .then([this] { show(dryFloor_, f(Field::valve) == 1); })
                 .front(dryFloor_)
                 .wait(1000)
                 .move(to::main_c_nidai));
    }

    eng::Handle<eng::ImageRect> dryFloor_;
    Spot wheel_, push_;
};

KORMATH_SCENE(main_d_nidai);

}  // namespace game
