// The metal box on the shelf of view D: the screwdriver tip lies on it; once its dial lock is set
// the lid opens and closes freely and the home key lies inside. Its back arrow returns to where the
// visit started (the room or the shelf).
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_d_metalbox : public StageScene {
public:
    explicit main_d_metalbox(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_d_metalbox);
        tipOpen_ = picture(pic::main_d_metalbox_saki_open);
        tipClosed_ = picture(pic::main_d_metalbox_saki);
        homeKeyPicture_ = picture(pic::main_d_metalbox_home_key);
        lockOpen_ = picture(pic::main_d_metalbox_key_open);

        tip_ = spot("tip", {350, 50, 140, 140});
        tip_.onTap([this] { pickUp(Item::driver_saki, tip_, lidOpen_ ? tipOpen_ : tipClosed_); });
        lock_ = spot("lock", {170, 152, 140, 120}).onTap(go(to::main_d_metalbox_key));
        // The lid spots lie over the tip's: where they overlap, the lid takes the touch.
        openLid_ = spot("openLid", {100, 52, 270, 200}).onTap([this] {
            playSE(snd().metalbox_open_sound, 1);
            lidOpen_ = true;
        });
        closeLid_ = spot("closeLid", {120, 0, 240, 100}).onTap([this] {
            playSE(snd().metalbox_close_sound, 2);
            lidOpen_ = false;
        });
        homeKey_ = spot("homeKey", {163, 110, 120, 100});
        homeKey_.onTap([this] { pickUp(Item::home_key, homeKey_, homeKeyPicture_); });
        backArrowDo([this] {
            const bool fromRoom = f(Field::from_d) == 1;
            set(Field::from_d, 0);
            move(fromRoom ? to::main_d : to::main_d_shelf);
        });
    }

    void refresh() override {
        const bool unlocked = f(Field::metalbox_key) == 1;
        const bool tip = !taken(Item::driver_saki);
        const bool key = lidOpen_ && !taken(Item::home_key);
        backdrop(lidOpen_ ? pic::main_d_metalbox_open : pic::main_d_metalbox);
        show(tipOpen_, tip && lidOpen_);
        show(tipClosed_, tip && !lidOpen_);
        show(homeKeyPicture_, key);
        show(lockOpen_, unlocked && !lidOpen_);
        tip_.enabled(tip);
        lock_.enabled(!unlocked);
        openLid_.enabled(unlocked && !lidOpen_);
        closeLid_.enabled(lidOpen_);
        homeKey_.enabled(key);
    }

private:
    eng::Handle<eng::ImageRect> tipOpen_, tipClosed_, homeKeyPicture_, lockOpen_;
    Spot tip_, lock_, openLid_, closeLid_, homeKey_;
    bool lidOpen_ = false;
};

KORMATH_SCENE(main_d_metalbox);

}  // namespace game
