// View D: the tall shelf with its two cupboard doors and the two boxes on it, the cart (while it
// stands here) and, high up, the mirror shard marked by a sparkle. With the wheeled cart in place the
// player climbs it to reach the shelf top.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_d : public StageScene {
public:
    explicit main_d(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        // The metal box remembers only a visit that starts here.
        set(Field::from_d, 0);

        background(pic::main_d);
        noScrews_ = picture(pic::main_d_neji_nasi);
        wire_ = picture(pic::main_d_harigane);
        wheeledCart_ = picture(pic::main_d_syarin);
        cartGone_ = picture(pic::main_d_nasi);
        book_ = picture(pic::main_d_book);
        dry_ = picture(pic::main_d_no_water);
        if (!taken(Item::mirror)) sparkle(215, 75);
        black_ = picture("img/black_back.jpg", {0, 0, S.W, S.H}, 0);

        cart_ = spot("cart", {30, 210, 170, 100}).onTap(go(to::main_d_nidai));
        shelf_ = spot("shelf", {210, 200, 190, 120}).onTap(go(to::main_d_shelf));
        shelfTop_ = spot("shelfTop", {200, 20, 100, 100}).onTap([this] {
            if (f(Field::main_d_syarin) == 1)
                climb();
            else
                move(to::main_d_shelf_ue);
        });
        lastBox_ = spot("lastBox", {230, 130, 70, 70}).onTap(go(to::main_d_lastbox));
        metalBox_ = spot("metalBox", {310, 130, 70, 70}).onTap([this] {
            set(Field::from_d, 1);
            move(to::main_d_metalbox);
        });
        leftArrow(to::main_c);
        rightArrow(to::main_a);
    }

    void refresh() override {
        const int cart = f(Field::main_d_syarin);
        show(noScrews_, f(Field::lastbox_neji) == 1);
        show(wire_, !taken(Item::harigane));
        show(wheeledCart_, cart == 1);
        show(cartGone_, cart == 2);
        show(book_, !taken(Item::book));
        show(dry_, f(Field::valve) == 1);
        cart_.enabled(!climbing_ && cart != 2);
        for (Spot* s : {&shelf_, &shelfTop_, &lastBox_, &metalBox_}) s->enabled(!climbing_);
    }

private:
    // Up onto the wheeled cart: the room goes black and the shelf top follows.
    void climb() {
        climbing_ = true;
        for (Spot* s : {&cart_, &shelf_, &shelfTop_, &lastBox_, &metalBox_}) s->enabled(false);
        play(cutScene().fade(black_, 1, 300).wait(300).move(to::main_d_shelf_ue));
    }

    eng::Handle<eng::ImageRect> noScrews_, wire_, wheeledCart_, cartGone_, book_, dry_, black_;
    Spot cart_, shelf_, shelfTop_, lastBox_, metalBox_;
    bool climbing_ = false;
};

KORMATH_SCENE(main_d);

}  // namespace game
