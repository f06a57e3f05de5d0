// The desk of view F. Its drawers give as soon as they are touched: the right one holds the spoon,
// the left one stays locked until the desk key is turned in it and holds the cigar box.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_f_desk : public StageScene {
public:
    explicit main_f_desk(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_f_desk);
        // A drawer that opens under the finger brings up what lies in it; the rest of that touch
        // stays with the drawer front, so it takes nothing and leaves nothing.
        rightShut_ = spot("rightDrawer", {250, 90, 220, 80}).onBegan([this] { openRight(true); });
        rightOpenPic_ = picture(pic::main_f_desk_hikidasi_right);
        rightOpen_ =
            spot("openRightDrawer", {248.5, 109.5, 231.5, 155}).onBegan([this] { openRight(false); });
        leftShut_ = spot("leftDrawer", {20, 90, 210, 90}).onTouch([this](const eng::TouchEvent& e) {
            touchLeftDrawer(e);
        });
        leftOpenPic_ = picture(pic::main_f_desk_hikidasi_left);
        leftOpen_ = spot("openLeftDrawer", {0, 100, 232.5, 164}).onBegan([this] { openLeft(false); });
        spoon_ = picture(pic::item_spoon_gamen);
        spoonSpot_ = spot("spoon", {340, 105, 120, 120});
        spoonSpot_.onTap([this] { pickUp(Item::spoon, spoonSpot_, spoon_); });
        cigarBox_ = spot("cigarBox", {0, 104.5, 233, 100.5}).onTap(go(to::main_f_hamaki));
        backArrow(to::main_f);
        leftAjar_ = picture(pic::main_f_desk_left_tyotto, 0);
    }

    void refresh() override {
        rightShut_.enabled(!rightIsOpen_);
        show(rightOpenPic_, rightIsOpen_);
        rightOpen_.enabled(rightIsOpen_);
        const bool spoon = rightIsOpen_ && !taken(Item::spoon);
        show(spoon_, spoon);
        spoonSpot_.enabled(spoon);
        leftShut_.enabled(!leftIsOpen_);
        show(leftOpenPic_, leftIsOpen_);
        leftOpen_.enabled(leftIsOpen_);
        cigarBox_.enabled(leftIsOpen_);
    }

private:
    void openRight(bool open) {
        playRotating(open ? snd().hikidasi_open_sound : snd().hikidasi_close_sound,
                     open ? openChannel_ : closeChannel_);
        rightIsOpen_ = open;
    }

    void openLeft(bool open) {
        playRotating(open ? snd().hikidasi_open_sound : snd().hikidasi_close_sound,
                     open ? openChannel_ : closeChannel_);
        leftIsOpen_ = open;
    }

    // Unlocked it opens as the touch begins; the desk key turns in it as the touch begins and
    // leaves it shut; otherwise it rattles.
    void touchLeftDrawer(const eng::TouchEvent& e) {
        if (f(Field::main_f_desk_key) == 1) {
            if (e.phase == eng::TouchPhase::Began) openLeft(true);
        } else if (selected(Item::desk_key)) {
            if (e.phase != eng::TouchPhase::Began) return;
            playSE(snd().key2_sound, 5);
            set(Field::main_f_desk_key, 1);
            useUp(Item::desk_key);
        } else {
            rattle(e, snd().open_tyotto_sound, rattleChannel_, leftAjar_);
        }
    }

    eng::Handle<eng::ImageRect> rightOpenPic_, leftOpenPic_, spoon_, leftAjar_;
    Spot rightShut_, rightOpen_, leftShut_, leftOpen_, spoonSpot_, cigarBox_;
    RotatingChannel rattleChannel_{1, 5}, openChannel_{6, 10}, closeChannel_{11, 15};
    bool rightIsOpen_ = false, leftIsOpen_ = false;
};

KORMATH_SCENE(main_f_desk);

}  // namespace game
