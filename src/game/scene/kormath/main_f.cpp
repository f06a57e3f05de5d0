// View F: the first wall inside the house. Dark until the lights are switched on in view H; then
// the cabinet and the desk can be looked at.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_f : public StageScene {
public:
    explicit main_f(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(lit() ? pic::main_f_light : pic::main_f);
        cabinet_ = spot("cabinet", {20, 180, 110, 120}).onTap(go(to::main_f_bank));
        desk_ = spot("desk", {220, 140, 180, 180}).onTap(go(to::main_f_desk));
        leftArrow(to::main_g);
        backArrow(to::main_e_door);
    }

    void refresh() override {
        cabinet_.enabled(lit());
        desk_.enabled(lit());
    }

private:
    bool lit() const { return f(Field::home_denki) != 0; }

    Spot cabinet_, desk_;
};

KORMATH_SCENE(main_f);

}  // namespace game
