// Inside the large jar: water poured in lifts the door knob within reach.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

// Shows the jar's inside in a state derived from the tubo_water field and whether the door knob is
// taken. Pouring sets that field once and plays the rise; a later visit goes straight to the
// filled picture through refresh.
class main_a_tubo_naka : public StageScene {
public:
    explicit main_a_tubo_naka(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_a_tubo_naka);
        // Only pour fades these two in; refresh leaves them alone, so a revisit shows just the
        // surface and the knob.
        water1_ = picture(pic::main_a_tubo_naka_water1, 0);
        water2_ = picture(pic::main_a_tubo_naka_water2, 0);
        surface_ = picture(pic::main_a_tubo_naka_water);
        knob_ = picture(pic::main_a_tubo_naka_water3);

        inside_ =
            spot("inside", {155, 40, 200, 200})
                .id("click_zone05")
                .use(Item::kobin_water, [this] { pour(); })
                .use(Item::harigane, [this] { showMessage("うまく引っ掛ける事が出来ない・・・・", 120); })
                .otherwise([this] { showMessage("手が届かない・・・・", 170); });
        knobSpot_ = spot("knob", {190, 130, 120, 120});
        knobSpot_.onTap([this] { pickUp(Item::door_knob, knobSpot_, knob_); });
        backArrow(to::main_a_tubo);
    }

    void refresh() override {
        const bool water = f(Field::tubo_water) == 1;
        show(surface_, water);
        show(knob_, water && !taken(Item::door_knob));
        // The two spots overlap, so at most one is on: dry gives inside_, filled gives knobSpot_,
        // filled with the knob taken gives neither.
        inside_.enabled(!water);
        knobSpot_.enabled(water && !taken(Item::door_knob));
    }

private:
    // The water rises in three steps of about a second; touches wait until the knob floats.
    void pour() {
        // The field and the items change before the animation starts, so the filled jar does not
        // depend on its last step.
        hideMessage();
        set(Field::tubo_water, 1);
        trade(Item::kobin_water, Item::kobin);
        inside_.enabled(false);
        // The waits total 3000 ms; the knob is raised after the surface to lie over it, then its
        // spot goes above both pictures.
        play(blocking()
                 .sound(snd().water_tubo_sound, 1)
                 .fade(water1_, 1, 800)
                 .wait(1000)
                 .fade(water2_, 1, 800)
                 .wait(1000)
                 .front(surface_)
                 .front(knob_)
                 .fade(surface_, 1, 800)
                 .fade(knob_, 1, 800)
                 .wait(1000)
                 .then([this] { knobSpot_.toFront(); }));
    }

    eng::Handle<eng::ImageRect> water1_, water2_, surface_, knob_;
    Spot inside_, knobSpot_;
};

KORMATH_SCENE(main_a_tubo_naka);

}  // namespace game
