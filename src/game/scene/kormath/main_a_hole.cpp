// The hole under the stone in the floor of view A: lever the stone aside with the iron plate, take
// the cloth, dig the earth out with the spoon, and go down to the pipe.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a_hole : public StageScene {
public:
    explicit main_a_hole(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        const int stone = f(Field::main_a_stone);
        background(stone == 0   ? pic::main_a_hole
                   : stone == 1 ? pic::main_a_hole_wood
                                : pic::main_a_hole_horu);
        moved_ = picture(pic::main_a_hole_move, 0);
        cloth_ = picture(pic::main_a_hole_nuno);
        stick_ = picture(pic::main_a_hole_horu_wood, 0);
        valve_ = picture(pic::main_a_hole_valve);

        stoneSpot_ = spot("stone", {100, 20, 280, 230}).onTouch([this](const eng::TouchEvent& e) {
            if (!selected(Item::metal))
                rattle(e, snd().metal_stone_move_sound, rattleChannel_, moved_);
            else if (e.phase == eng::TouchPhase::Ended)
                leverStone();
        });
        dig_ = spot("earth", {100, 20, 280, 230}).use(Item::spoon, [this] { digOut(); });
        digSpot_ = spot("buried", {170, 90, 90, 90}).use(Item::spoon, [this] { digOut(); }).otherwise([this] {
            showMessage("土の中に何か埋まっている・・・", 135);
        });
        wayDown_ = spot("wayDown", {100, 20, 280, 230}).onTap(go(to::main_a_hole_pipe));
        clothSpot_ = spot("cloth", {100, 20, 280, 230});
        clothSpot_.onTap([this] { pickUp(Item::nuno, clothSpot_, cloth_); });
        back_ = backArrow(to::main_a);
    }

    void refresh() override {
        const int stone = f(Field::main_a_stone);
        show(valve_, f(Field::valve_tyakudatu) == 1);
        show(cloth_, stone == 1 && !taken(Item::nuno));
        show(stick_, stone == 2 && !taken(Item::wood));
        stoneSpot_.enabled(stone == 0);
        dig_.enabled(stone == 1);
        digSpot_.enabled(stone == 1);
        clothSpot_.enabled(stone == 1 && !taken(Item::nuno));
        wayDown_.enabled(stone == 2);
    }

private:
    // The iron plate levers the stone aside in two pictures; the plate stays in the panel.
    void leverStone() {
        playSE(snd().metal_sound, 1);
        stoneSpot_.enabled(false);
        set(Field::main_a_stone, 1);
        play(blocking()
                 .background(pic::main_a_hole_anim_1)
                 .wait(1000)
                 .background(pic::main_a_hole_anim_2)
                 .sound(snd().metal_sound, 2)
                 .sound(snd().metal_stone_sound, 3)
                 .wait(1000)
                 .background(pic::main_a_hole_wood));
    }

    // The spoon digs the wet earth out; the spoon stays in the panel.
    void digOut() {
        playSE(snd().horu_sound, 4);
        hideMessage();
        dig_.enabled(false);
        digSpot_.enabled(false);
        set(Field::main_a_stone, 2);
        auto dug = picture(pic::main_a_hole_horu, 0);
        play(blocking()
                 .wait(600)
                 .front(dug)
                 .front(stick_)
                 .front(back_)
                 .fade(dug, 1, 700)
                 .then([this] {
                     if (!taken(Item::wood)) fade(stick_, 1, 700);
                 })
                 .wait(700));
    }

    eng::Handle<eng::ImageRect> moved_, cloth_, stick_, valve_;
    Spot stoneSpot_, dig_, digSpot_, wayDown_, clothSpot_;
    eng::Handle<eng::Button> back_;
    RotatingChannel rattleChannel_{10, 15};
};

KORMATH_SCENE(main_a_hole);

}  // namespace game
