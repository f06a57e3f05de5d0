// The last box on the shelf of view D: screwed shut until the assembled screwdriver takes the screws
// out; then the lid opens and closes freely and the last key lies inside.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_d_lastbox : public StageScene {
public:
    explicit main_d_lastbox(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(f(Field::lastbox_neji) == 1 ? pic::main_d_lastbox_nasi : pic::main_d_lastbox);
        keyPicture_ = picture(pic::main_d_lastbox_key, 0);

        leftScrew_ = spot("leftScrew", {50, 60, 80, 200}).use(Item::driver, [this] { unscrew(); });
        openLid_ = spot("openLid", {60, 10, 340, 250}).onTap([this] {
            playSE(snd().lastbox_open_sound, 11);
            lidOpen_ = true;
        });
        closeLid_ = spot("closeLid", {0, 0, 410, 80}).onTap([this] {
            playSE(snd().lastbox_close_sound, 12);
            lidOpen_ = false;
        });
        key_ = spot("lastKey", {130, 115, 150, 100});
        // The key goes into the panel without opening it.
        key_.onTap([this] { pickUp(Item::last_key, key_, keyPicture_, true); });
        rightScrew_ = spot("rightScrew", {320, 60, 100, 200}).use(Item::driver, [this] { unscrew(); });
        const SceneId back = previousScene() == to::main_d.name ? to::main_d : to::main_d_shelf;
        backArrow(back);
    }

    void refresh() override {
        const bool screwed = f(Field::lastbox_neji) != 1;
        const bool key = lidOpen_ && !taken(Item::last_key);
        backdrop(lidOpen_  ? pic::main_d_lastbox_open
                 : screwed ? pic::main_d_lastbox
                           : pic::main_d_lastbox_nasi);
        show(keyPicture_, key);
        leftScrew_.enabled(screwed);
        rightScrew_.enabled(screwed);
        openLid_.enabled(!screwed && !lidOpen_);
        closeLid_.enabled(lidOpen_);
        key_.enabled(key);
    }

private:
    // One turn of the screwdriver takes every screw out; the screwdriver is used up.
    void unscrew() {
        hidePanel();
        playSE(snd().neji_sound, 10);
        set(Field::lastbox_neji, 1);
        setItem(Item::driver, 0);
    }

    eng::Handle<eng::ImageRect> keyPicture_;
    Spot leftScrew_, openLid_, closeLid_, key_, rightScrew_;
    bool lidOpen_ = false;
};

KORMATH_SCENE(main_d_lastbox);

}  // namespace game
