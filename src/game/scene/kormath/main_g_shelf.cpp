// The glass shelf of view G. Locked, its door only rattles and the button lock below it can be
// looked at; unlocked, the door opens and the oil can inside can be taken (the pliers then leave
// the panel). The door always starts closed and shuts again from either side.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_g_shelf : public StageScene {
public:
    explicit main_g_shelf(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_g_shelf);
        canClosed_ = picture(pic::item_oil_can_gamen);
        ajar_ = picture(pic::main_g_shelf_tyotto, 0);
        canOpen_ = picture(pic::item_oil_can_open_gamen, 0);
        lockOpen_ = picture(pic::main_g_shelf_key_open);

        door_ = spot("door", {190, 110, 100, 100}).onTap([this] {
            playSE(snd().door_open3_sound, 4);
            open_ = true;
        });
        auto close = [this] {
            playSE(snd().door_close_sound, 6);
            open_ = false;
        };
        closeLeft_ = spot("closeLeft", {40, 40, 100, 250}).onTap(close);
        closeRight_ = spot("closeRight", {340, 40, 100, 250}).onTap(close);
        lock_ = spot("lock", {190, 230, 90, 75}).onTap(go(to::main_g_shelf_key));
        rattle_ = spot("lockedDoor", {185, 110, 100, 100}).onTouch([this](const eng::TouchEvent& e) {
            // The locked door gives a little, with the glass and the frame each making their noise.
            rattle(e, snd().shelf_tyotto_sound, shelfChannel_, ajar_);
            rattle(e, snd().open_tyotto_sound, frameChannel_, ajar_);
        });
        canSpot_ = spot("oilCan", {130, 65, 90, 90});
        canSpot_.onTap([this] {
            setItem(Item::nipper, 0);  // the pliers are left behind in the shelf
            pickUp(Item::oil_can, canSpot_, canOpen_);
        });
        backArrow(to::main_g);
    }

    void refresh() override {
        const bool locked = f(Field::main_g_shelf_key) == 0;
        const bool can = !taken(Item::oil_can);
        backdrop(open_ ? pic::main_g_shelf_open : pic::main_g_shelf);
        show(canClosed_, !open_ && can);
        show(canOpen_, open_ && can);
        show(lockOpen_, !locked && !open_);
        door_.enabled(!locked && !open_);
        closeLeft_.enabled(open_);
        closeRight_.enabled(open_);
        lock_.enabled(locked);
        rattle_.enabled(locked);
        canSpot_.enabled(open_ && can);
    }

private:
    eng::Handle<eng::ImageRect> canClosed_, ajar_, canOpen_, lockOpen_;
    Spot door_, closeLeft_, closeRight_, lock_, rattle_, canSpot_;
    RotatingChannel shelfChannel_{1, 5}, frameChannel_{6, 10};
    bool open_ = false;
};

KORMATH_SCENE(main_g_shelf);

}  // namespace game
