// The house window of view E. The sash slides up while a finger holds it and drops back the moment
// the finger lets go; the iron plate, placed in the window, props it open until it is taken out.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_e_window : public StageScene {
public:
    explicit main_e_window(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::img_tolvane_main_e_window_jpg);
        room_ = picture(pic::main_e_window_back);
        roomLit_ = picture(pic::main_e_window_light_back);
        sash_ = picture(pic::main_e_window_window);
        frame_ = picture(pic::img_tolvane_main_e_window_png);
        framePropped_ = picture(pic::main_e_window_metal);

        removePlate_ = spot("removePlate", {100, 50, 100, 230}).onTap([this] { removePlate(); });
        // The whole close-up: the finger pushes the sash, or the plate goes into the window.
        touchLayer_ = spot("touchLayer", {0, 0, S.W, S.H})
                          .use(Item::metal, [this] { placePlate(); })
                          .onHold({.began = [this](eng::Point p) { push(p); },
                                   .moved = [this](eng::Point p) { drag(p); },
                                   .released = [this](eng::Point p, bool acted) { letGo(p, acted); }});
        backArrow(to::main_e);
    }

    void refresh() override {
        const bool lit = f(Field::home_denki) != 0;
        show(room_, !lit);
        show(roomLit_, lit);
        const bool propped = f(Field::window_metal) == 1;
        show(sash_, !propped);
        show(frame_, !propped);
        show(framePropped_, propped);
        removePlate_.enabled(propped);
        touchLayer_.enabled(!propped);
    }

private:
    static constexpr Rect kWindow{137, 54, 218.5, 218.5};
    static constexpr double kShut = 54, kRaised = -120;

    static bool inside(eng::Point p) {
        return p.x > kWindow.x && p.x < kWindow.x + kWindow.w && p.y > kWindow.y &&
               p.y < kWindow.y + kWindow.h;
    }

    void push(eng::Point p) {
        if (selected(Item::metal) || !inside(p)) return;
        pushing_ = true;
        eng::TweenProps up;
        up.y = kRaised;
        tween(sash_, up, during(1000));
        playRotating(snd().window_open_sound, openChannel_);
    }

    // Out of the window the sash stays where it got to.
    void drag(eng::Point p) {
        if (pushing_ && !inside(p)) stopSliding();
    }

    // The sash drops back at once; it clatters only when let go over the window.
    void letGo(eng::Point p, bool acted) {
        if (!pushing_) return;
        pushing_ = false;
        stopSliding();
        sash_->y = kShut;
        if (acted && inside(p)) playRotating(snd().window_close_sound, closeChannel_);
    }

    void stopSliding() { engine().clock().cancelTweensOf(sash_.get()); }

    void placePlate() {
        playSE(snd().metal_window_sound, 10);
        set(Field::window_metal, 1);
        useUp(Item::metal);
    }

    void removePlate() {
        playSE(snd().metal_window_sound, 11);
        set(Field::window_metal, 0);
        setItem(Item::metal, 1);
        viewPanel();
    }

    eng::Handle<eng::ImageRect> room_, roomLit_, sash_, frame_, framePropped_;
    Spot removePlate_, touchLayer_;
    RotatingChannel openChannel_{1, 5}, closeChannel_{6, 9};
    bool pushing_ = false;
};

KORMATH_SCENE(main_e_window);

}  // namespace game
