// The house door of view E. Locked, it rattles while touched; the house key turns in it, and from
// then on a tap opens it onto view F, with the iron plate lying at its foot. Stepping out of the
// house the player sees it swing shut behind them.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_e_door : public StageScene {
public:
    explicit main_e_door(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        const std::string from = previousScene();
        closing_ = from == "main_h" || from == "main_f";
        open_ = from == "main_e_door_metal";
        background(closing_ || open_ ? openPicture() : pic::main_e_door);
        cover_ = picture(pic::main_e_door, 0);
        plate_ = picture(pic::item_metal_gamen, 0);
        ajar_ = picture(pic::main_e_door_tyotto, 0);

        door_ = spot("door", {110, 170, 120, 120})
                    .onTouch([this](const eng::TouchEvent& e) {
                        if (f(Field::home_key) != 1 && !selected(Item::home_key))
                            rattle(e, snd().door_tyotto_sound, rattleChannel_, ajar_);
                    })
                    .use(Item::home_key, [this] { answerDoor(true); })
                    .otherwise([this] { answerDoor(false); });
        enter_ = spot("enter", {145, 60, 190, 260}).onTap(go(to::main_f));
        close_ = spot("close", {320, 10, 230, 320}).onTap([this] {
            playSE(snd().door_close_sound, 8);
            open_ = false;
        });
        plateSpot_ = spot("plate", {250, 260, 80, 60}).onTap(go(to::main_e_door_metal));
        backArrow(to::main_e);

        if (closing_) {
            // The door swings shut behind the player; it can be touched again once it has.
            refresh();
            play(sequence().sound(snd().door_close_sound, 9).fade(cover_, 1, 300).wait(300).then([this] {
                closing_ = false;
            }));
        }
    }

    void refresh() override {
        // Shutting, the cover fades in over the open door; shut, the closed door is the background.
        backdrop(open_ || closing_ ? openPicture() : pic::main_e_door);
        if (!closing_) hide(cover_);
        const bool plateThere = open_ && !taken(Item::metal);
        show(plate_, plateThere);
        door_.enabled(!open_ && !closing_);
        enter_.enabled(open_);
        close_.enabled(open_);
        plateSpot_.enabled(plateThere);
    }

private:
    Picture openPicture() const {
        return f(Field::home_denki) == 0 ? pic::main_e_door_open : pic::main_e_door_open_light;
    }

    // Once unlocked every tap opens the door; the house key turns in it and leaves it shut.
    void answerDoor(bool withHouseKey) {
        if (f(Field::home_key) == 1) {
            playSE(snd().door_open_sound, 7);
            open_ = true;
        } else if (withHouseKey) {
            playSE(snd().key2_sound, 6);
            setItem(Item::home_key, 0);
            set(Field::home_key, 1);
            hidePanel();
        }
    }

    eng::Handle<eng::ImageRect> cover_, plate_, ajar_;
    Spot door_, enter_, close_, plateSpot_;
    RotatingChannel rattleChannel_{1, 5};
    bool open_ = false, closing_ = false;
};

KORMATH_SCENE(main_e_door);

}  // namespace game
