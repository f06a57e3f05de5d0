// The last door of view A. Locked until the last key is used on it; then every tap on it plays the
// door opening and ends the game.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a_door : public StageScene {
public:
    explicit main_a_door(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_a_door);
        pulled_ = picture(pic::main_a_door_hiku, 0);
        open1_ = picture(pic::main_a_door_open1, 0);
        open2_ = picture(pic::main_a_door_open2, 0);
        open3_ = picture(pic::main_a_door_open, 0);

        locked_ = spot("lockedDoor", {110, 140, 100, 120}).onTouch([this](const eng::TouchEvent& e) {
            onLockedDoor(e);
        });
        open_ = spot("door", {110, 140, 100, 120}).onTap([this] { openDoor(); });
        backArrow(to::main_a);
    }

    void refresh() override {
        const bool unlocked = f(Field::last_door) == 1;
        locked_.enabled(!unlocked);
        open_.enabled(unlocked);
    }

private:
    void onLockedDoor(const eng::TouchEvent& e) {
        if (selected(Item::book_key) || selected(Item::desk_key) || selected(Item::shelf_key) ||
            selected(Item::home_key)) {
            if (e.phase == eng::TouchPhase::Ended) showMessage("ここの鍵では無いようだ", 155);
            return;
        }
        if (selected(Item::last_key)) {
            // The last key turns at once, on whatever phase comes first. Hiding the panel clears
            // the selection, so the rest of this touch only lets the door go again.
            playSE(snd().key2_sound, 5);
            hideMessage();
            set(Field::last_door, 1);
            setItem(Item::last_key, 0);
            set(pickUpFlag(Item::last_key), 1);
            hidePanel();
            return;
        }
        rattle(e, snd().door_tyotto_sound, rattleChannel_, pulled_);
    }

    // The door swings open in three pictures, one after the other, then the ending follows. The
    // controls stay away: the ending has its own.
    void openDoor() {
        Shell::call(S.hideIconAd);
        S.isBGM = "off";  // the crickets stay silent from now on
        open_.enabled(false);
        play(cutScene()
                 .sound(snd().door_open_sound, 11)
                 .show(pulled_)
                 .wait(900)
                 .sound(snd().door_open2_sound, 12)
                 .fade(open1_, 1, 600, eng::Easing::InQuad)
                 .wait(600)
                 .fade(open2_, 1, 600)
                 .wait(600)
                 .fade(open3_, 1, 600)
                 .wait(1100)
                 .then([this] { move(to::end); }));
    }

    eng::Handle<eng::ImageRect> pulled_, open1_, open2_, open3_;
    Spot locked_, open_;
    RotatingChannel rattleChannel_{1, 5};
};

KORMATH_SCENE(main_a_door);

}  // namespace game
