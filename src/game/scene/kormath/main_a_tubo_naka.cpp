// Inside the large jar: water poured in lifts the door knob within reach.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a_tubo_naka : public StageScene {
public:
    explicit main_a_tubo_naka(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background("img/tolvane/main_a_tubo_naka.jpg");
        water1_ = picture("img/tolvane/main_a_tubo_naka_water1.jpg", {193, 145.5, 106, 79}, 0);
        water2_ = picture("img/tolvane/main_a_tubo_naka_water2.jpg", {189, 131.5, 120, 93.5}, 0);
        surface_ = picture("img/tolvane/main_a_tubo_naka_water.jpg", {172.5, 96, 149.5, 136.5});
        knob_ = picture("img/tolvane/main_a_tubo_naka_water3.jpg", {204.5, 162, 93, 69.5});

        inside_ = hotspot({155, 40, 200, 200}).id("click_zone05");
        inside_.onEnded([this] { onInside(); });
        knobSpot_ = hotspot({190, 130, 120, 120});
        knobSpot_.onEnded([this] {
            pickUp(6, "item_door_knob", "img/tolvane/item_door_knob.png", 200, 200, knobSpot_, knob_);
        });
        backArrow("main_a_tubo");

        if (f("tubo_water") == 0) {
            surface_->alpha = 0;
            knob_->alpha = 0;
            knobSpot_.enabled(false);
            inside_.enabled(true);
        } else {
            inside_.enabled(false);
            const bool knobTaken = f("item_door_knob") == 1;
            knob_->alpha = knobTaken ? 0 : 1;
            knobSpot_.enabled(!knobTaken);
        }
    }

private:
    void onInside() {
        switch (selectedItem()) {
            case 5:
                pour();
                break;
            case 2:
                showMessage("うまく引っ掛ける事が出来ない・・・・", 120);
                break;
            default:
                showMessage("手が届かない・・・・", 170);
                break;
        }
    }

    // The water rises in three steps of about a second; touches wait until the knob floats.
    void pour() {
        playSE(snd().water_tubo_sound, 1);
        hideMessage();
        inside_.enabled(false);
        blockTouches();
        set("tubo_water", 1);
        setItem(5, 0);
        setItem(4, 1);
        viewPanel();
        tween(water1_, alphaTo(1), during(800));
        after(1000, [this] {
            tween(water2_, alphaTo(1), during(800));
            after(1000, [this] {
                surface_->toFront();
                knob_->toFront();
                tween(surface_, alphaTo(1), during(800));
                tween(knob_, alphaTo(1), during(800));
                after(1000, [this] {
                    releaseTouches();
                    knobSpot_.toFront();
                    knobSpot_.enabled(true);
                });
            });
        });
    }

    eng::Handle<eng::ImageRect> water1_, water2_, surface_, knob_;
    Hotspot inside_, knobSpot_;
};

KORMATH_SCENE(main_a_tubo_naka);

}  // namespace game
