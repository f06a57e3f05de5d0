// The top of the shelf in view D, where the mirror shard lies: out of reach from the floor, within
// reach once the player stands on the wheeled cart. From up there the wall top shows its glass.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_d_shelf_ue : public StageScene {
public:
    explicit main_d_shelf_ue(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        // Only the wheeled cart standing in view D lets the player climb.
        onCart_ = f(Field::main_d_syarin) == 1;
        background(onCart_ ? pic::main_d_shelf_ue_ue : pic::main_d_shelf_ue);
        shardFromFloor_ = picture(pic::main_d_shelf_ue_mirror);
        shardFromCart_ = picture(pic::main_d_shelf_ue_ue_mirror);

        outOfReach_ = spot("outOfReach", {170, 30, 150, 120}).onTap([this] {
            showMessage("高くて手が届かない・・・", 160);
        });
        mirror_ = spot("mirror", {155, 145, 220, 90}).onTap([this] { takeShard(); });
        wallTop_ = spot("wallTop", {170, 0, 310, 120}).onTap([this] {
            showMessage("ガラス片が敷き詰められている\n  塀を乗り越えるのは難しい・・・", 110, 10);
        });
        backArrow(to::main_d);

        // Climbing up: the view comes out of the dark.
        auto cover = picture("img/black_back.jpg", {0, 0, S.W, S.H}, 1);
        if (onCart_) {
            playSE(snd().nidai_sound, 1);
            tween(cover, alphaTo(0), during(300, 200));
        } else {
            hide(cover);
        }
    }

    void refresh() override {
        const bool lying = !taken(Item::mirror);
        show(shardFromFloor_, !onCart_ && lying);
        show(shardFromCart_, onCart_ && lying);
        outOfReach_.enabled(!onCart_ && lying);
        mirror_.enabled(onCart_ && lying);
        wallTop_.enabled(onCart_);
    }

private:
    // Once the metal box is open the shard has done its work and stays where it is.
    void takeShard() {
        if (f(Field::metalbox_key) == 1) {
            showMessage("もう必要無さそうだ・・・・", 155);
            return;
        }
        hideMessage();
        pickUp(Item::mirror, mirror_, shardFromCart_);
    }

    bool onCart_ = false;
    eng::Handle<eng::ImageRect> shardFromFloor_, shardFromCart_;
    Spot outOfReach_, mirror_, wallTop_;
};

KORMATH_SCENE(main_d_shelf_ue);

}  // namespace game
