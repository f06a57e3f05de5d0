// View C: the spring, the hanging lamp and the cart, which stands either at the right edge (in
// view D) or, pushed over, in this view.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c : public StageScene {
public:
    explicit main_c(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(f(Field::main_c_dennkyuu) == 1 ? pic::main_c_no_light : pic::main_c);
        if (f(Field::valve) == 1) picture(pic::main_c_no_water);
        cartWithWheel_ = picture(pic::main_c_syarin);
        cartHere_ = picture(pic::main_c_nasi);

        spot("spring", {120, 190, 240, 130}).onTap(go(to::main_c_spring));
        cartInC_ = spot("cartInC", {330, 50, 120, 220}).onTap(go(to::main_c_nidai));
        cartInD_ = spot("cartInD", {400, 200, 80, 120}).onTap(go(to::main_d_nidai));
        leftArrow(to::main_b);
        rightArrow(to::main_d);
    }

    void refresh() override {
        const int cart = f(Field::main_d_syarin);
        show(cartWithWheel_, cart == 1);
        show(cartHere_, cart == 2);
        cartInC_.enabled(cart == 2);
        cartInD_.enabled(cart == 0 || cart == 1);
    }

private:
    eng::Handle<eng::ImageRect> cartWithWheel_, cartHere_;
    Spot cartInC_, cartInD_;
};

KORMATH_SCENE(main_c);

}  // namespace game
