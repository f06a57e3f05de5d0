// The shelf of view D with its two cupboard doors. The left door is tied shut with a wire that the
// pliers cut; the right one opens once the shelf key has been turned in it. Behind the left door
// stands the small bottle, behind the right one the wooden box; the book lies under the shelf.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_d_shelf : public StageScene {
public:
    explicit main_d_shelf(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_d_shelf);
        wheeledCart_ = picture(pic::main_d_shelf_nidai_syarin);
        cartGone_ = picture(pic::main_d_shelf_nidai_nasi);
        noScrews_ = picture(pic::main_d_shelf_neji_nasi);
        tip_ = picture(pic::main_d_shelf_saki);
        book_ = picture(pic::main_d_shelf_book);
        wirePicture_ = picture(pic::item_harigane_gamen);
        rightGives_ = picture(pic::main_d_shelf_right_tyotto, 0);
        rightOpen_ = picture(pic::main_d_shelf_right_open);
        leftOpen_ = picture(pic::main_d_shelf_left_open);
        bothOpen_ = picture(pic::main_d_shelf_left_open_open);
        bookOpen_ = picture(pic::main_d_shelf_book_open);
        leftGives_ = picture(pic::main_d_shelf_left_tyotto, 0);

        lastBox_ = spot("lastBox", {110, 0, 100, 80}).onTap(go(to::main_d_lastbox));
        wire_ = spot("wire", {35, 120, 100, 80}).onTouch([this](const eng::TouchEvent& e) {
            if (!selected(Item::nipper))
                rattle(e, snd().open_tyotto_sound, rattleChannel_, leftGives_);
            else if (e.phase == eng::TouchPhase::Ended)
                cutWire();
        });
        rightDoor_ = spot("rightDoor", {235, 120, 100, 100}).onTouch([this](const eng::TouchEvent& e) {
            onRightDoor(e);
        });
        woodBox_ = spot("woodBox", {260, 155, 100, 100}).onTap(go(to::main_d_woodbox));
        rightClose_ = spot("rightClose", {380, 80, 100, 190}).onTap([this] {
            playSE(snd().hikidasi_close2_sound, 4);
            rightIsOpen_ = false;
        });
        metalBox_ = spot("metalBox", {260, 0, 130, 80}).onTap(go(to::main_d_metalbox));
        underShelf_ = spot("underShelf", {80, 240, 180, 80}).onTap(go(to::main_d_shelf_sita));
        bottlePicture_ = picture(pic::item_kobin_gamen);
        bottle_ = spot("bottle", {115, 120, 100, 120});
        bottle_.onTap([this] { pickUp(Item::kobin, bottle_, bottlePicture_); });
        leftDoor_ = spot("leftDoor", {50, 120, 100, 80}).onTap([this] {
            playSE(snd().hikidasi_open2_sound, 3);
            leftIsOpen_ = true;
        });
        // Lies over everything beneath it while the left door stands open.
        leftClose_ = spot("leftClose", {220, 80, 90, 240}).onTap([this] {
            playSE(snd().hikidasi_close2_sound, 2);
            leftIsOpen_ = false;
        });
        backArrow(to::main_d);
    }

    void refresh() override {
        const bool wired = f(Field::main_d_shelf_harigane) == 0;
        const bool book = !taken(Item::book);
        show(wheeledCart_, f(Field::main_d_syarin) == 1);
        show(cartGone_, f(Field::main_d_syarin) == 2);
        show(noScrews_, f(Field::lastbox_neji) == 1);
        show(tip_, !taken(Item::driver_saki));
        show(book_, book && !leftIsOpen_);
        show(wirePicture_, wired);
        show(rightOpen_, rightIsOpen_);
        show(leftOpen_, leftIsOpen_ && !rightIsOpen_);
        show(bothOpen_, leftIsOpen_ && rightIsOpen_);
        show(bookOpen_, book && leftIsOpen_);
        show(bottlePicture_, leftIsOpen_ && !taken(Item::kobin));

        lastBox_.enabled(true);
        metalBox_.enabled(true);
        underShelf_.enabled(true);
        wire_.enabled(wired);
        rightDoor_.enabled(!rightIsOpen_);
        woodBox_.enabled(rightIsOpen_);
        rightClose_.enabled(rightIsOpen_);
        bottle_.enabled(leftIsOpen_ && !taken(Item::kobin));
        leftDoor_.enabled(!wired && !leftIsOpen_);
        leftClose_.enabled(leftIsOpen_);
    }

private:
    // Once the key has been turned the door opens with a tap; the key itself only unlocks it.
    void onRightDoor(const eng::TouchEvent& e) {
        if (f(Field::shelf_key) == 1) {
            if (e.phase == eng::TouchPhase::Ended) {
                playSE(snd().hikidasi_open2_sound, 1);
                rightIsOpen_ = true;
            }
        } else if (selected(Item::shelf_key)) {
            if (e.phase == eng::TouchPhase::Ended) {
                playSE(snd().key2_sound, 5);
                set(Field::shelf_key, 1);
                useUp(Item::shelf_key);
            }
        } else {
            rattle(e, snd().open_tyotto_sound, rattleChannel_, rightGives_);
        }
    }

    // The pliers bite through the wire; the wire comes loose a moment later. The pliers are kept.
    void cutWire() {
        playSE(snd().harigane_sound, 21);
        for (Spot* s : {&wire_, &lastBox_, &rightDoor_, &rightClose_, &woodBox_, &metalBox_, &underShelf_})
            s->enabled(false);
        play(blocking().hide(wirePicture_).wait(800).then([this] {
            set(Field::main_d_shelf_harigane, 1);
            pickUp(Item::harigane, wire_);
        }));
    }

    eng::Handle<eng::ImageRect> wheeledCart_, cartGone_, noScrews_, tip_, book_, wirePicture_, rightGives_,
        rightOpen_, leftOpen_, bothOpen_, bookOpen_, leftGives_, bottlePicture_;
    Spot lastBox_, wire_, rightDoor_, woodBox_, rightClose_, metalBox_, underShelf_, bottle_, leftDoor_,
        leftClose_;
    bool leftIsOpen_ = false, rightIsOpen_ = false;
    RotatingChannel rattleChannel_{1, 5};
};

KORMATH_SCENE(main_d_shelf);

}  // namespace game
