// The cigar box in the left drawer of the desk. The cigar butt lies on its lid; inside, three
// compartments marked with a circle, a triangle and a square each hold cigars.
#include <array>

#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_f_hamaki : public StageScene {
public:
    explicit main_f_hamaki(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_f_hamaki);
        butt_ = picture(pic::item_hamaki_gamen);
        looks_ = {picture(pic::main_f_hamaki_maru, 0), picture(pic::main_f_hamaki_sannkaku, 0),
                  picture(pic::main_f_hamaki_sikaku, 0)};
        // The compartments lean in the picture: each spot is turned about its middle to cover one.
        const struct {
            const char* name;
            Rect r;
            double turn;
        } compartments[] = {{"circleCompartment", {220, 90, 50, 130}, 13},
                            {"triangleCompartment", {165, 90, 45, 130}, 13},
                            {"squareCompartment", {120, 90, 45, 130}, 17}};
        for (size_t i = 0; i < std::size(compartments); ++i) {
            const auto& c = compartments[i];
            compartments_[i] = spot(c.name, c.r).onTap([this, i] {
                showMessage("葉巻が入っている", 170);
                look_ = static_cast<int>(i);
            });
            auto b = compartments_[i].button();
            b->setReferencePoint(eng::RefPoint::Center);
            b->rotation = c.turn;
        }
        return_ = spot("return", {80, 70, 320, 200}).onTap([this] { look_ = -1; });
        lid_ = spot("lid", {70, 50, 310, 220}).onTap([this] {
            playSE(snd().woodbox_open_sound, 1);
            hideMessage();
            open_ = true;
        });
        close_ = spot("close", {110, 0, 300, 80}).onTap([this] {
            playSE(snd().woodbox_close_sound, 2);
            hideMessage();
            open_ = false;
            look_ = -1;
        });
        cigar_ = spot("cigar", {255, 0, 100, 100});
        cigar_.onTap([this] { takeCigar(); });
        backArrow(to::main_f_desk);
    }

    void refresh() override {
        backdrop(open_ ? pic::main_f_hamaki_open : pic::main_f_hamaki);
        const bool butt = !open_ && !taken(Item::hamaki);
        show(butt_, butt);
        cigar_.enabled(butt);
        lid_.enabled(!open_);
        close_.enabled(open_);
        for (size_t i = 0; i < looks_.size(); ++i) {
            show(looks_[i], open_ && look_ == static_cast<int>(i));
            compartments_[i].enabled(open_ && look_ < 0);
        }
        return_.enabled(open_ && look_ >= 0);
    }

private:
    // Once the shelf lock of view G is open the cigar butt has done its part.
    void takeCigar() {
        if (f(Field::main_g_shelf_key) == 1) return showMessage("もう必要無さそうだ・・・・", 155);
        hideMessage();
        pickUp(Item::hamaki, cigar_, butt_);
    }

    eng::Handle<eng::ImageRect> butt_;
    std::array<eng::Handle<eng::ImageRect>, 3> looks_;
    std::array<Spot, 3> compartments_;
    Spot return_, lid_, close_, cigar_;
    bool open_ = false;
    int look_ = -1;  // the compartment looked into: circle, triangle, square; -1 for none
};

KORMATH_SCENE(main_f_hamaki);

}  // namespace game
