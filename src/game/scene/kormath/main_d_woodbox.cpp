// The wooden box in the right cupboard of view D: a four-way switch takes a five-direction code;
// once it is set the lid opens and closes freely, and the pliers lie inside.
#include <array>

#include "game/data/puzzleSolutions.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

namespace {

// Runs a box whose lid unlocks after a sequence of direction presses. The code's directions become
// ints here to feed the SequenceLock; a touch on a switch goes through press(), which hands the
// lock the same int form and sets the field once the sequence is complete. refresh() works out
// pictures and active spots from that field, lidOpen_ and whether the pliers are taken. Since
// lidOpen_ starts false, a new scene object begins with the lid shut even when the field says
// unlocked.
std::vector<int> woodBoxCode() {
    std::vector<int> code;
    for (puzzle::Dir d : puzzle::kWoodBoxCode) code.push_back(static_cast<int>(d));
    return code;
}

}  // namespace

class main_d_woodbox : public StageScene {
public:
    explicit main_d_woodbox(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_d_woodbox);
        struct Switch {
            const char* name;
            const Picture& picture;
            puzzle::Dir dir;
        };
        const std::array<Switch, 4> switches = {
            {{"up", pic::main_d_woodbox_switch_ue, puzzle::Dir::Up},
             {"left", pic::main_d_woodbox_switch_left, puzzle::Dir::Left},
             {"down", pic::main_d_woodbox_switch_sita, puzzle::Dir::Down},
             {"right", pic::main_d_woodbox_switch_right, puzzle::Dir::Right}}};
        for (size_t i = 0; i < switches.size(); ++i) {
            const Switch& s = switches[i];
            auto shown = picture(s.picture);
            switchPictures_[i] = shown;
            // The touch area is the picture's own rectangle. The handler copies the handle and the
            // direction, because the local table and s are gone by the time a touch arrives.
            switches_[i] = spot(s.name, {s.picture.x, s.picture.y, s.picture.w, s.picture.h})
                               .onTouch([this, shown, dir = s.dir](const eng::TouchEvent& e) {
                                   // The pressed switch is the one drawn in the background.
                                   shown->isVisible = e.phase != eng::TouchPhase::Began;
                                   // Only the touch-down counts, so holding or releasing a switch
                                   // adds no second direction to the code.
                                   if (e.phase == eng::TouchPhase::Began) press(dir);
                               });
        }
        pliersPicture_ = picture(pic::item_nipper_gamen);
        // This area starts at y 93, below closeLid's bottom edge at 0 + 80 = 80, so the two never
        // compete for a tap.
        pliers_ = spot("pliers", {139, 93, 176, 131.5});
        pliers_.onTap([this] { pickUp(Item::nipper, pliers_, pliersPicture_); });
        lid_ = spot("lid", {100, 0, 280, 250}).onTap([this] {
            playSE(snd().woodbox_open_sound, 9);
            lidOpen_ = true;
        });
        closeLid_ = spot("closeLid", {100, 0, 270, 80}).onTap([this] {
            playSE(snd().woodbox_close_sound, 2);
            lidOpen_ = false;
        });
        backArrow(to::main_d_shelf);
    }

    void refresh() override {
        const bool unlocked = f(Field::main_d_woodbox) == 1;
        backdrop(lidOpen_ ? pic::main_d_woodbox_open : pic::main_d_woodbox);
        for (auto& p : switchPictures_) show(p, !lidOpen_);
        for (auto& s : switches_) s.enabled(!lidOpen_);
        const bool pliers = lidOpen_ && !taken(Item::nipper);
        show(pliersPicture_, pliers);
        pliers_.enabled(pliers);
        // The two lid spots overlap, for example at (150, 40), so lidOpen_ keeps them from being
        // enabled together.
        lid_.enabled(unlocked && !lidOpen_);
        closeLid_.enabled(lidOpen_);
    }

private:
    // The code opens on the press that completes it, whatever came before.
    void press(puzzle::Dir dir) {
        playSE(snd().woodbox_switch_sound, switchChannel_.next());
        // Once unlocked, the switches still click but feed nothing to the lock, so the unlocking
        // sound is not repeated.
        if (f(Field::main_d_woodbox) == 1) return;
        if (code_.press(static_cast<int>(dir))) {
            playSE(snd().key2_sound, 7);
            set(Field::main_d_woodbox, 1);
        }
    }

    std::array<eng::Handle<eng::ImageRect>, 4> switchPictures_;
    std::array<Spot, 4> switches_;
    eng::Handle<eng::ImageRect> pliersPicture_;
    Spot pliers_, lid_, closeLid_;
    bool lidOpen_ = false;
    SequenceLock code_{woodBoxCode()};
    RotatingChannel switchChannel_{3, 6};
};

KORMATH_SCENE(main_d_woodbox);

}  // namespace game
