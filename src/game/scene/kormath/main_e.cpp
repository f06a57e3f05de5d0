// View E: the yard behind the door of view B, with the shed, the house (its window and its door)
// and the spring. It has no side arrows; its back arrow goes out through the door of view B.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_e : public StageScene {
public:
    explicit main_e(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_e);
        open_ = picture(pic::main_e_open);
        openLit_ = picture(pic::main_e_open_light);
        dry_ = picture(pic::main_e_water_nasi);
        bottle_ = picture(pic::main_e_kobin);
        wheel_ = picture(pic::main_e_syarin);

        spot("shed", {20, 100, 100, 140}).onTap(go(to::main_e_monooki));
        spot("houseDoor", {280, 60, 140, 190}).onTap(go(to::main_e_door));
        spot("window", {130, 55, 110, 110}).onTap(go(to::main_e_window));
        spot("spring", {100, 220, 200, 120}).onTap(go(to::main_e_spring));
        backArrow(to::main_b_door);
    }

    void refresh() override {
        const bool propped = f(Field::window_metal) == 1;
        const bool lit = f(Field::home_denki) != 0;
        show(open_, propped && !lit);
        show(openLit_, propped && lit);
        const bool dry = f(Field::valve) == 1;
        show(dry_, dry);
        show(bottle_, !dry && f(Field::main_e_spring_kobin) == 1 && f(Field::kobin_huta_tyakudatu) == 0);
        show(wheel_, !taken(Item::syarin));
    }

private:
    eng::Handle<eng::ImageRect> open_, openLit_, dry_, bottle_, wheel_;
};

KORMATH_SCENE(main_e);

}  // namespace game
