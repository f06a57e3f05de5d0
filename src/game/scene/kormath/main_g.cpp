// View G: the middle wall inside the house, with the locked glass shelf, the cabinet of view F and
// a patch of floor. In the dark only the floor can be looked at, and only while light falls on it
// through the window propped open in view E; with the house lights on the shelf and the cabinet
// can be reached instead.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_g : public StageScene {
public:
    explicit main_g(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        const bool lit = f(Field::home_denki) != 0;
        const bool windowOpen = f(Field::window_metal) == 1;
        background(lit ? pic::main_g_light : windowOpen ? pic::main_g_floor_light : pic::main_g);
        oilCan_ = picture(pic::main_g_oil_can);
        windowLight_ = picture(pic::main_g_light_open);
        lockOpen_ = picture(pic::main_g_key_oopen);

        shelf_ = spot("shelf", {150, 130, 150, 150}).onTap(go(to::main_g_shelf));
        cabinet_ = spot("cabinet", {310, 180, 110, 110}).onTap(go(to::main_f_bank));
        floor_ = spot("floor", {120, 230, 120, 110}).onTap(go(to::main_g_floor));
        rightArrow(to::main_f);
        leftArrow(to::main_h);
    }

    void refresh() override {
        const bool lit = f(Field::home_denki) != 0;
        const bool windowOpen = f(Field::window_metal) == 1;
        show(oilCan_, lit && !taken(Item::oil_can));
        show(windowLight_, lit && windowOpen);
        show(lockOpen_, lit && f(Field::main_g_shelf_key) != 0);
        shelf_.enabled(lit);
        cabinet_.enabled(lit);
        // Once the lights are on, the window's light no longer shows on the floor.
        floor_.enabled(!lit && windowOpen);
    }

private:
    eng::Handle<eng::ImageRect> oilCan_, windowLight_, lockOpen_;
    Spot shelf_, cabinet_, floor_;
};

KORMATH_SCENE(main_g);

}  // namespace game
