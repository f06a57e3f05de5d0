// The flower pot of view B, to look at only: a closer look at the plant or at the pot, put away by
// a tap anywhere (with the sound of letting it go).
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_b_flower : public StageScene {
public:
    explicit main_b_flower(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_b_flower);
        plant_ = spot("plant", {130, 175, 80, 80}).onTap([this] { look_ = Look::Plant; });
        pot_ = spot("pot", {250, 130, 220, 180}).onTap([this] { look_ = Look::Pot; });
        putAway_ = spot("putAway", {0, 0, 480, 320}).onTap([this] { putAway(); });
        // Above the put-away spot, so that it always leaves.
        backArrow(to::main_b);
    }

    void refresh() override {
        backdrop(look_ == Look::Plant ? pic::main_b_flower_ki
                 : look_ == Look::Pot ? pic::main_b_flower_pot
                                      : pic::main_b_flower);
        plant_.enabled(look_ == Look::None);
        pot_.enabled(look_ == Look::None);
        putAway_.enabled(look_ != Look::None);
    }

private:
    enum class Look { None, Plant, Pot };

    void putAway() {
        if (look_ == Look::Pot)
            playSE(snd().pot_sound, 1);
        else
            playSE(snd().ki_sound, 2);
        look_ = Look::None;
    }

    Look look_ = Look::None;
    Spot plant_, pot_, putAway_;
};

KORMATH_SCENE(main_b_flower);

}  // namespace game
