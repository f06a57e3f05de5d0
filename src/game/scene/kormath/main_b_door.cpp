// The door of view B. Without its knob a tap on it leads to the empty socket; with the knob it
// opens onto the inner area (view E), whose spring, wheel and house window show through it as
// they stand. Coming back from view E the door shuts behind the player by itself.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_b_door : public StageScene {
public:
    explicit main_b_door(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        const bool fromInside = previousScene() == to::main_e.name;
        background(fromInside ? pic::main_b_door_open : pic::main_b_door);
        cover_ = picture(pic::main_b_door, {0, 0, S.W, S.H}, 0);
        knob_ = picture(pic::main_b_door_item_knob);
        wheel_ = picture(pic::main_b_door_open_syarin);
        dry_ = picture(pic::main_b_door_open_no_water);
        bottle_ = picture(pic::main_b_door_kobin);
        window_ = picture(pic::main_b_door_open_window);
        litWindow_ = picture(pic::main_b_door_open_w_l);

        open_ = spot("open", {90, 180, 110, 110}).onTap([this] { openDoor(); });
        enter_ = spot("enter", {110, 10, 230, 320}).onTap(go(to::main_e));
        // Over the open spot: while the knob is missing the door leads to its socket.
        knobSpot_ = spot("knob", {90, 180, 110, 110}).onTap(go(to::main_b_door_knob));
        close_ = spot("close", {345, 0, 135, 320}).onTap([this] { closeDoor(); });
        backArrow(to::main_b);

        if (fromInside) shutBehind();
    }

    void refresh() override {
        const bool knob = f(Field::main_b_door_knob) != 0;
        const bool inside = door_ != Door::Closed;  // the inner area shows through the doorway
        const bool water = f(Field::valve) != 1;
        const bool windowOpen = f(Field::window_metal) == 1;
        backdrop(inside ? pic::main_b_door_open : pic::main_b_door);
        hide(cover_);
        show(knob_, door_ == Door::Closed && knob);
        show(wheel_, inside && f(Field::item_syarin) == 0);
        show(dry_, inside && !water);
        show(bottle_,
             inside && water && f(Field::main_e_spring_kobin) == 1 && f(Field::kobin_huta_tyakudatu) == 0);
        show(window_, inside && windowOpen && f(Field::home_denki) == 0);
        show(litWindow_, inside && windowOpen && f(Field::home_denki) != 0);
        open_.enabled(door_ == Door::Closed && knob);
        knobSpot_.enabled(door_ == Door::Closed && !knob);
        enter_.enabled(door_ == Door::Open);
        close_.enabled(door_ == Door::Open);
    }

private:
    enum class Door { Closed, Open, Shutting };

    void openDoor() {
        playSE(snd().door_open_sound, 4);
        door_ = Door::Open;
    }

    void closeDoor() {
        playSE(snd().door_close_sound, 1);
        door_ = Door::Closed;
    }

    // Back from view E: the open door shows for an instant and swings shut in 300 ms; then it can
    // be opened again.
    void shutBehind() {
        door_ = Door::Shutting;
        refresh();  // the open doorway the shutting starts from
        auto s = sequence().sound(snd().door_close_sound, 9).fade(cover_, 1, 300).fade(knob_, 1, 300);
        for (const auto& o : {wheel_, dry_, bottle_, window_, litWindow_}) s.fade(o, 0, 300);
        play(s.wait(300).then([this] { door_ = Door::Closed; }));
    }

    Door door_ = Door::Closed;
    eng::Handle<eng::ImageRect> cover_, knob_, wheel_, dry_, bottle_, window_, litWindow_;
    Spot open_, enter_, knobSpot_, close_;
};

KORMATH_SCENE(main_b_door);

}  // namespace game
