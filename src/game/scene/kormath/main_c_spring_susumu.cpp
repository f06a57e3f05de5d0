// Inside the passage: the lid lying on the ground, the far end with the box behind the fence and
// the bottle floating in from view E, and a hole going up in the ceiling.
#include "game/scene/kormath/springFarEnd.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_c_spring_susumu : public StageScene {
public:
    explicit main_c_spring_susumu(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_c_spring_susumu);
        lid_ = picture(pic::main_c_spring_susumu_h);
        bottle_ = picture(pic::main_c_spring_susumu_k);
        bottleLid_ = picture(pic::main_c_spring_susumu_k_h);
        full_ = picture(pic::main_c_spring_susumu_k_in);
        fullLid_ = picture(pic::main_c_spring_susumu_k_in_h);
        box_ = picture(pic::main_c_spring_susumu_box);

        spot("farEnd", {110, 160, 280, 150}).onTap(go(to::main_c_spring_susumu_up));
        spot("ceiling", {110, 0, 280, 100}).onTap(go(to::main_c_spring_susumu_ue));
        backArrow(to::main_c_spring_iriguti);
    }

    void refresh() override {
        const FarEnd s = farEnd(*rec);
        show(lid_, !taken(Item::huta));
        show(bottle_, s == FarEnd::ApartLidOn || s == FarEnd::ApartLidOff);
        show(bottleLid_, s == FarEnd::ApartLidOn);
        show(full_, boxInBottle(s));
        show(fullLid_, s == FarEnd::InLidOn);
        show(box_, boxApart(s));
    }

private:
    eng::Handle<eng::ImageRect> lid_, bottle_, bottleLid_, full_, fullLid_, box_;
};

KORMATH_SCENE(main_c_spring_susumu);

}  // namespace game
