// The last door of view A. Locked until the last key is used on it; then every tap on it plays the
// door opening and ends the game.
#include "game/getItemPanelGroup.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a_door : public StageScene {
public:
    explicit main_a_door(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background("img/tolvane/main_a_door.jpg");
        pulled_ = picture("img/tolvane/main_a_door_hiku.jpg", {123, 0, 239, 320}, 0);

        locked_ = hotspot({110, 140, 100, 120});
        locked_.onTouch([this](const eng::TouchEvent& e) { onLockedDoor(e); });
        open_ = hotspot({110, 140, 100, 120});
        open_.onEnded([this] { openDoor(); });
        const bool unlocked = f("last_door") == 1;
        locked_.enabled(!unlocked);
        open_.enabled(unlocked);

        back_ = backArrow("main_a");
    }

private:
    void onLockedDoor(const eng::TouchEvent& e) {
        const int sel = selectedItem();
        if (sel >= 19 && sel <= 22) {
            if (e.phase == eng::TouchPhase::Ended) showMessage("ここの鍵では無いようだ", 155);
            return;
        }
        if (sel == 34) {
            // The last key turns at once, on whatever phase comes first. Hiding the panel clears
            // the selection, so the rest of this touch only lets the door go again.
            playSE(snd().key2_sound, 5);
            locked_.enabled(false);
            open_.enabled(true);
            hideMessage();
            set("last_door", 1);
            setItem(34, 0);
            set("item_last_key", 1);
            hidePanel();
            return;
        }
        rattle(e, snd().door_tyotto_sound, rattleChannel_, pulled_);
    }

    // The door swings open in three pictures, one after the other, then the ending follows.
    void openDoor() {
        Shell::call(S.hideIconAd);
        S.isBGM = "off";  // the crickets stay silent from now on

        open_.enabled(false);
        beginCutScene();

        playSE(snd().door_open_sound, 11);
        pulled_->alpha = 1;

        auto open1 = fullPicture("img/tolvane/main_a_door_open1.jpg", 0);
        auto open2 = fullPicture("img/tolvane/main_a_door_open2.jpg", 0);
        auto open3 = fullPicture("img/tolvane/main_a_door_open.jpg", 0);
        after(900, [this, open1, open2, open3] {
            playSE(snd().door_open2_sound, 12);
            auto thenEnding = [this] { after(500, [this] { move("end"); }); };
            auto thenThird = [this, open3, thenEnding] {
                tween(open3, alphaTo(1), during(600, 0, {}, thenEnding));
            };
            auto thenSecond = [this, open2, thenThird] {
                tween(open2, alphaTo(1), during(600, 0, {}, thenThird));
            };
            tween(open1, alphaTo(1), during(600, 0, eng::Easing::InQuad, thenSecond));
        });
    }

    eng::Handle<eng::ImageRect> pulled_;
    Hotspot locked_, open_;
    eng::Handle<eng::Button> back_;
    RotatingChannel rattleChannel_{1, 5};
};

KORMATH_SCENE(main_a_door);

}  // namespace game
