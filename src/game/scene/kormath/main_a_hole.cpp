// The hole under the stone in the floor of view A: lever the stone aside with the iron plate, take
// the cloth, dig the earth out with the spoon, and go down to the pipe.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

namespace {
constexpr int kIronPlate = 8;
constexpr int kSpoon = 12;
}  // namespace

class main_a_hole : public StageScene {
public:
    explicit main_a_hole(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        const int stone = f("main_a_stone");
        background(stone == 0   ? "img/tolvane/main_a_hole.jpg"
                   : stone == 1 ? "img/tolvane/main_a_hole_wood.jpg"
                                : "img/tolvane/main_a_hole_horu.jpg");
        moved_ = picture("img/tolvane/main_a_hole_move.jpg", {100.5, 31, 277.5, 226.5}, 0);
        cloth_ = picture("img/tolvane/main_a_hole_nuno.jpg", {174.5, 111, 123, 95});
        stick_ = picture("img/tolvane/main_a_hole_horu_wood.jpg", {197.5, 137, 31, 78.5}, 0);
        auto valve = picture("img/tolvane/main_a_hole_valve.jpg", {228, 142, 31.5, 28.5});
        valve->alpha = f("valve_tyakudatu") == 1 ? 1 : 0;

        stoneSpot_ = hotspot({100, 20, 280, 230});
        stoneSpot_.onTouch([this](const eng::TouchEvent& e) { onStone(e); });
        dig_ = hotspot({100, 20, 280, 230});
        dig_.onEnded([this] {
            if (selectedItem() == kSpoon) digOut();
        });
        digSpot_ = hotspot({170, 90, 90, 90});
        digSpot_.onEnded([this] {
            if (selectedItem() == kSpoon)
                digOut();
            else
                showMessage("土の中に何か埋まっている・・・", 135);
        });
        wayDown_ = hotspot({100, 20, 280, 230});
        wayDown_.onEnded([this] { move("main_a_hole_pipe"); });
        clothSpot_ = hotspot({100, 20, 280, 230});
        clothSpot_.onEnded([this] {
            pickUp(17, "item_nuno", "img/tolvane/item_cloth.png", 200, 200, clothSpot_, cloth_);
            dig_.enabled(true);
            digSpot_.enabled(true);
        });
        back_ = backArrow("main_a");

        for (Hotspot* h : {&stoneSpot_, &dig_, &digSpot_, &wayDown_, &clothSpot_}) h->enabled(false);
        switch (stone) {
            case 0:
                stoneSpot_.enabled(true);
                cloth_->alpha = 0;
                break;
            case 1: {
                dig_.enabled(true);
                digSpot_.enabled(true);
                const bool clothThere = f("item_nuno") == 0;
                cloth_->alpha = clothThere ? 1 : 0;
                clothSpot_.enabled(clothThere);
                break;
            }
            default:
                wayDown_.enabled(true);
                cloth_->alpha = 0;
                stick_->alpha = f("item_wood") == 0 ? 1 : 0;
                break;
        }
    }

private:
    void onStone(const eng::TouchEvent& e) {
        if (selectedItem() == kIronPlate) {
            if (e.phase == eng::TouchPhase::Ended) leverStone();
            return;
        }
        rattle(e, snd().metal_stone_move_sound, rattleChannel_, moved_);
    }

    // The iron plate levers the stone aside in two pictures; the plate stays in the panel.
    void leverStone() {
        playSE(snd().metal_sound, 1);
        stoneSpot_.enabled(false);
        blockTouches();
        set("main_a_stone", 1);
        replaceBackground("img/tolvane/main_a_hole_anim_1.jpg");
        after(1000, [this] {
            replaceBackground("img/tolvane/main_a_hole_anim_2.jpg");
            playSE(snd().metal_sound, 2);
            playSE(snd().metal_stone_sound, 3);
            after(1000, [this] {
                replaceBackground("img/tolvane/main_a_hole_wood.jpg");
                cloth_->alpha = 1;
                releaseTouches();
                clothSpot_.enabled(true);
            });
        });
    }

    // The spoon digs the wet earth out; the spoon stays in the panel.
    void digOut() {
        playSE(snd().horu_sound, 4);
        hideMessage();
        blockTouches();
        dig_.enabled(false);
        digSpot_.enabled(false);
        set("main_a_stone", 2);
        after(600, [this] {
            auto dug = fullPicture("img/tolvane/main_a_hole_horu.jpg", 0);
            stick_->toFront();
            back_->toFront();
            tween(dug, alphaTo(1), during(700));
            if (f("item_wood") == 0) tween(stick_, alphaTo(1), during(700));
            after(700, [this] {
                wayDown_.enabled(true);
                releaseTouches();
            });
        });
    }

    eng::Handle<eng::ImageRect> moved_, cloth_, stick_;
    Hotspot stoneSpot_, dig_, digSpot_, wayDown_, clothSpot_;
    eng::Handle<eng::Button> back_;
    RotatingChannel rattleChannel_{10, 15};
};

KORMATH_SCENE(main_a_hole);

}  // namespace game
