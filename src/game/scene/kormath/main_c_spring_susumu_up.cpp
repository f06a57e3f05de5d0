// The far end of the passage: the bottle lid on the ground, the small box behind the fence and,
// once it has floated in from view E, the bottle. The lid comes off the bottle and goes back on; the
// box, pushed up against the fence, drops into the open bottle and can be taken out again.
#include "game/getItemPanelGroup.h"
#include "game/scene/kormath/springFarEnd.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_spring_susumu_up : public StageScene {
public:
    explicit main_c_spring_susumu_up(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_c_quarnel);
        lid_ = picture(pic::main_c_quarnel_huta);
        lidSpot_ = spot("lidOnGround", {0, 202.5, 179, 117.5});
        lidSpot_.onTap([this] {
            hideMessage();
            pickUp(Item::huta, lidSpot_, lid_);
        });
        bottle_ = picture(pic::main_c_quarnel_kobin);
        boxInBottle_ = picture(pic::main_c_quarnel_kobin_in);
        bottleLid_ = picture(pic::main_c_quarnel_kobin_huta);
        bottleLidSpot_ = spot("lidOnBottle", {120, 39.2, 198, 217.5}).onTap([this] { takeLidOff(); });
        fullLid_ = picture(pic::main_c_quarnel_box_in);
        fullLidSpot_ = spot("lidOnFullBottle", {110, 37, 210, 221.5}).onTap([this] { takeLidOff(); });
        box_ = picture(pic::main_c_quarnel_box);
        movedBox_ = picture(pic::main_c_quarnel_box_move, 0);
        boxSpot_ = spot("box", {310, 60, 200, 260}).onTap([this] { moveBox(); });
        bottleSpot_ =
            spot("bottle", {145, 50, 150, 170}).use(Item::huta, [this] { putLidOn(); }).otherwise([this] {
                boxInOrOut();
            });
        backArrow(to::main_c_spring_susumu);
    }

    void refresh() override {
        const FarEnd s = farEnd(*rec);
        const bool lidOnGround = !taken(Item::huta);
        show(lid_, lidOnGround);
        lidSpot_.enabled(lidOnGround);
        show(bottle_, bottleThere(s));
        show(boxInBottle_, boxInBottle(s));
        show(bottleLid_, s == FarEnd::ApartLidOn);
        bottleLidSpot_.enabled(s == FarEnd::ApartLidOn);
        show(fullLid_, s == FarEnd::InLidOn);
        fullLidSpot_.enabled(s == FarEnd::InLidOn);
        show(box_, boxApart(s) && boxAt_ == BoxAt::Rest);
        show(movedBox_, boxApart(s) && boxAt_ == BoxAt::Fence);
        boxSpot_.enabled(boxApart(s));
        bottleSpot_.enabled(s == FarEnd::ApartLidOff || s == FarEnd::InLidOff);
    }

private:
    // Where the box is during this visit; every visit starts with it at rest.
    enum class BoxAt { Rest, Fence, Dropped };

    // The lid comes off into the panel; the panel does not open for it, but an open panel shows it.
    void takeLidOff() {
        setItem(Item::huta, 1);
        set(Field::kobin_huta_tyakudatu, 1);
        playSE(snd().huta_open_sound, 1);
        if (S.itemPanelHandler && S.itemPanelHandler->isOpen()) viewPanel();
    }

    void putLidOn() {
        hideMessage();
        playSE(snd().huta_close_sound, 2);
        setItem(Item::huta, 0);
        hidePanel();
        set(Field::kobin_huta_tyakudatu, 0);
    }

    // The fence keeps the box from being taken; it only moves up against it and back.
    void moveBox() {
        if (boxAt_ == BoxAt::Rest) {
            playSE(snd().box_sound, S.sChannel[boxChannel_.next()]);
            showMessage("柵が邪魔で取る事が出来ない・・・", 130);
            boxAt_ = BoxAt::Fence;
        } else {
            boxAt_ = BoxAt::Rest;
        }
    }

    // The box, up against the fence, drops into the open bottle; from the bottle it comes out again.
    void boxInOrOut() {
        if (boxAt_ == BoxAt::Fence) {
            hideMessage();
            playSE(snd().glass_sound, 9);
            boxAt_ = BoxAt::Dropped;
            set(Field::kobin_in, 1);
        } else if (f(Field::kobin_in) == 1) {
            hideMessage();
            playSE(snd().glass_sound, 9);
            set(Field::kobin_in, 0);
            boxAt_ = BoxAt::Rest;
        }
    }

    BoxAt boxAt_ = BoxAt::Rest;
    RotatingChannel boxChannel_{1, 5};
    eng::Handle<eng::ImageRect> lid_, bottle_, boxInBottle_, bottleLid_, fullLid_, box_, movedBox_;
    Spot lidSpot_, bottleLidSpot_, fullLidSpot_, boxSpot_, bottleSpot_;
};

KORMATH_SCENE(main_c_spring_susumu_up);

}  // namespace game
