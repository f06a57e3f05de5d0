#pragma once
// The base of every stage scene (the eight views and their close-ups).
//
// It keeps the live record (from the move's `data`, or read from the save file when a scene is
// entered without parameters), writes it to `kormathData` on exit, fades the message strip out on
// exit for scenes that show messages, and offers the shared controls and actions: hotspots,
// arrows, the standard move, pick-up, rattle feedback, replacing the background, messages, the
// touch blocker and cut-scenes. A scene is then only its pictures, its hotspots and its handlers:
//
//     void main_a_tubo::build() {
//         background("img/tolvane/main_a_tubo.jpg");
//         hotspot({180, 10, 120, 100}).onEnded([this] { move("main_a_tubo_naka"); });
//         backArrow("main_a");
//     }
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/record.h"
#include "game/shell.h"

namespace game {

// Rotating channel: starts at L, advances before each play, wraps from U to L.
class RotatingChannel {
public:
    RotatingChannel(int lower, int upper) : lo_(lower), hi_(upper), cur_(lower) {}
    int next() {
        cur_ = (cur_ >= hi_) ? lo_ : cur_ + 1;
        return cur_;
    }

private:
    int lo_, hi_, cur_;
};

// A hotspot: transparent "img/sikaku.png" button over a rectangle; acts when the touch ends and
// swallows every phase; disabled at alpha 0.
class Hotspot {
public:
    Hotspot() = default;
    // Takes over the button's touch handling.
    explicit Hotspot(eng::Handle<eng::Button> b);
    Hotspot& onEnded(std::function<void()> fn);
    // Raw phases (the locked door looks at every phase).
    Hotspot& onTouch(std::function<void(const eng::TouchEvent&)> fn);
    Hotspot& id(const std::string& id);
    Hotspot& enabled(bool on);  // alpha 1 / 0
    bool isEnabled() const;
    void toFront();
    eng::Handle<eng::Button> button() const { return button_; }

private:
    struct Handlers {
        std::function<void()> ended;
        std::function<void(const eng::TouchEvent&)> touch;
    };
    eng::Handle<eng::Button> button_;
    std::weak_ptr<Handlers> handlers_;  // owned by the button's listener
};

// Tween arguments as scenes write them: the alpha to reach; the time, delay, curve and follow-up.
inline eng::TweenProps alphaTo(double a) {
    eng::TweenProps p;
    p.alpha = a;
    return p;
}
inline eng::TweenOptions during(double ms, double delay = 0, eng::Easing easing = eng::Easing::Linear,
                                std::function<void()> then = {}) {
    eng::TweenOptions o;
    o.time = ms;
    o.delay = delay;
    o.easing = easing;
    o.onComplete = std::move(then);
    return o;
}

// Where a rectangle-placed picture goes: left, top, width, height.
using eng::Rect;

struct ArrowKind;  // an arrow's id, pictures and standard place

class StageScene : public eng::Scene {
public:
    explicit StageScene(Shell& shell, bool showsMessages = false) : S(shell), showsMessages_(showsMessages) {}

    void create(const eng::SceneParams& params) final;
    void exit() override;
    // The live record (for dumps and the shell).
    Record record() const { return rec; }

protected:
    // Builds the picture and the controls from the record (called by create).
    virtual void build() = 0;

    Shell& S;
    Record rec;  // the live record
    Json& R() { return *rec; }
    int f(const std::string& key) const { return field(*rec, key); }
    void set(const std::string& key, int v) { setField(*rec, key, v); }
    int item(int n) const { return itemValue(*rec, n); }
    void setItem(int n, int v) { setItemValue(*rec, n, v); }

    // Pictures (added to the scene's view in call order).
    eng::Handle<eng::ImageRect> background(const std::string& path);  // W x H at 0, 0
    eng::Handle<eng::ImageRect> picture(const std::string& path, Rect r, double alpha = 1);
    eng::Handle<eng::ImageRect> fullPicture(const std::string& path, double alpha = 1);
    // Replaces the replacement background (second place in the view) with the picture.
    eng::Handle<eng::ImageRect> replaceBackground(const std::string& path);

    Hotspot hotspot(Rect r);

    // Arrows at their standard places (0.8 alpha); `at` overrides the place.
    eng::Handle<eng::Button> leftArrow(const std::string& target);
    eng::Handle<eng::Button> rightArrow(const std::string& target);
    eng::Handle<eng::Button> backArrow(const std::string& target);
    eng::Handle<eng::Button> leftArrowAt(const std::string& target, double x, double y);
    eng::Handle<eng::Button> backArrowAt(const std::string& target, double x, double y);
    // Arrows with a handler instead of a fixed target (conditional back moves).
    eng::Handle<eng::Button> backArrowDo(std::function<void()> fn);
    const std::vector<eng::Handle<eng::Button>>& arrows() const { return arrows_; }

    // Standard move: hide the panel, hide the menu, go to the target with the record as `data`.
    void move(const std::string& target, eng::Transition t = {});
    // Move that ends a cut-scene: arrows, menu button and panel button fade back in first.
    void moveAfterCutScene(const std::string& target, eng::Transition t = {});

    // Pick-up of item n: hides the hotspot and the picture, opens the pick-up close-up, plays the
    // pick-up sound on channel 30, sets item n to 1 and the flag to 1, shows the panel.
    void pickUp(int n, const std::string& flag, const std::string& closeUpImage, double w, double h,
                Hotspot spot, eng::Handle<eng::DisplayObject> pictureInScene = {});

    // Rattle feedback on a hotspot: sound on the rotating channel and the moved picture while down.
    void rattle(const eng::TouchEvent& e, eng::SoundId sound, RotatingChannel& ch,
                eng::Handle<eng::DisplayObject> movedPicture);

    void showMessage(const std::string& text, double x, double y = 20, double strength = 0.6) {
        S.showMessage(text, x, y, strength);
    }
    void hideMessage() { S.hideMessage(300); }
    void playSE(eng::SoundId s, int channel) { S.playSE(s, channel); }
    const SoundBank& snd() const { return S.sounds; }
    void blockTouches() { S.blockTouches(); }
    void releaseTouches() { S.releaseTouches(); }
    int selectedItem() const;
    void viewPanel();  // itemPanelHandler.view(rec)
    void hidePanel();

    // Cut-scene: panel button, menu and menu button, panel and arrows go away; endCutScene fades
    // arrows, menu button and panel button back to 0.8 in 500 ms.
    void beginCutScene();
    void endCutScene();

    // Timers and tweens that only act while this scene exists.
    eng::TimerHandle after(double ms, std::function<void()> fn);
    eng::TweenHandle tween(eng::Handle<eng::DisplayObject> obj, eng::TweenProps p, eng::TweenOptions o = {});

private:
    eng::Handle<eng::Button> makeArrow(const ArrowKind& k, double x, double y, std::function<void()> fn);
    bool showsMessages_;
    eng::Handle<eng::ImageRect> replacement_;
    std::vector<eng::Handle<eng::Button>> arrows_;
};

// Registers every scene of the game (title, ending, stage scenes) with the scene manager.
void registerScenes(Shell& shell);

}  // namespace game
