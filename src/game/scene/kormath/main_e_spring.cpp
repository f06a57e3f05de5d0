// The spring of view E. The lidded bottle set afloat here drifts to the far end of the passage under
// view C; once the small box is in it and its lid is back on, it is taken out here again. While the
// water is shut off the spring is dry and takes nothing.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_e_spring : public StageScene {
public:
    explicit main_e_spring(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_e_spring);
        floating_ = picture(pic::main_e_spring_kobin);
        floatingSpot_ = spot("floatingBottle", {180.5, 36, 233.5, 169.5}).onTap([this] { takeBottle(); });
        withBox_ = picture(pic::main_e_spring_kobin_in);
        withBoxSpot_ = spot("bottleWithBox", {185, 37.5, 221, 181.5}).onTap([this] { takeBottleWithBox(); });
        dry_ = picture(pic::main_e_spring_no_water);
        water_ = spot("water", {175, 30, 230, 200}).use(Item::kobin_huta, [this] { setAfloat(); });
        spot("sundial", {40, 80, 110, 160}).onTap(go(to::main_e_hidokei));
        backArrow(to::main_e);
    }

    void refresh() override {
        const bool dry = f(Field::valve) == 1;
        const bool afloat = !dry && f(Field::main_e_spring_kobin) == 1 && f(Field::kobin_huta_tyakudatu) == 0;
        const bool boxIn = afloat && f(Field::kobin_in) == 1;
        show(floating_, afloat && !boxIn);
        floatingSpot_.enabled(afloat && !boxIn);
        show(withBox_, boxIn);
        withBoxSpot_.enabled(boxIn);
        show(dry_, dry);
        water_.enabled(!dry && !afloat && !boxTaken_);
    }

private:
    void setAfloat() {
        playSE(snd().water_kobin_sound, 2);
        set(Field::main_e_spring_kobin, 1);
        useUp(Item::kobin_huta);
    }

    void takeBottle() {
        playSE(snd().water_kobin_sound, 1);
        set(Field::main_e_spring_kobin, 0);
        setItem(Item::kobin_huta, 1);
        viewPanel();
    }

    // The bottle comes out with the box inside; the spring takes nothing more this visit.
    void takeBottleWithBox() {
        playSE(snd().water_kobin_sound, 1);
        set(Field::main_e_spring_kobin, 0);
        setItem(Item::kobin_huta_box, 1);
        set(pickUpFlag(Item::kobin_huta_box), 1);
        viewPanel();
        boxTaken_ = true;
    }

    eng::Handle<eng::ImageRect> floating_, withBox_, dry_;
    Spot floatingSpot_, withBoxSpot_, water_;
    bool boxTaken_ = false;
};

KORMATH_SCENE(main_e_spring);

}  // namespace game
