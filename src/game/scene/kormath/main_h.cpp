// View H: the third wall inside the house, with the door back out and a lamp whose bulb is burnt
// out. Once the lamp is lit, its light shows the switch box beneath it instead.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_h : public StageScene {
public:
    explicit main_h(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        const bool lampLit = f(Field::main_h_dennkyuu) == 2;
        background(!lampLit                    ? pic::main_h_open
                   : f(Field::home_denki) == 0 ? pic::main_h_on_open
                                               : pic::main_h_lights_open);
        dry_ = picture(pic::main_h_open_no_water);
        spot("door", {150, 50, 180, 270}).onTap(go(to::main_e_door));
        lamp_ = spot("lamp", {50, 0, 110, 150}).onTap(go(to::main_h_light));
        switchBox_ = spot("switchBox", {60, 80, 100, 110}).onTap(go(to::main_h_switch));
        rightArrow(to::main_g);
    }

    void refresh() override {
        const bool lampLit = f(Field::main_h_dennkyuu) == 2;
        show(dry_, f(Field::valve) != 0);
        lamp_.enabled(!lampLit);
        switchBox_.enabled(lampLit);
    }

private:
    eng::Handle<eng::ImageRect> dry_;
    Spot lamp_, switchBox_;
};

KORMATH_SCENE(main_h);

}  // namespace game
