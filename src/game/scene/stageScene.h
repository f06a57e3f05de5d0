#pragma once
// The base of every stage scene (the eight views and their close-ups): the scene kit.
//
// It keeps the live record (from the move's `data`, or read from the save file when a scene is
// entered without parameters), writes it to `kormathData` on exit, fades the message strip out on
// exit for scenes that show messages, and offers what a scene is made of: named pictures from the
// content pack, named spots with their answers, arrows, the standard move, pick-up, rattle, item
// use, messages, and sequences that own their touch blocking and cut-scenes. A scene is then its
// pictures, its spots, one `refresh` from the record to what shows and what is enabled, and its
// handlers and sequences:
//
//     void build() override {
//         background(pic::main_a_tubo);
//         spot("mouth", {180, 10, 120, 100}).onTap(go(to::main_a_tubo_naka));
//         backArrow(to::main_a);
//     }
//
// `refresh` runs after `build`, after every answer of a spot or an arrow, and when a sequence ends;
// it is held off while a sequence runs and once the scene has moved on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/data/names.h"
#include "game/picture.h"
#include "game/pictures.h"
#include "game/record.h"
#include "game/scene/kit/locks.h"
#include "game/scene/kit/sequence.h"
#include "game/scene/kit/spot.h"
#include "game/scene/sceneRegistry.h"
#include "game/shell.h"

namespace game {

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

using eng::Rect;
using Picture = game::Picture;

struct ArrowKind;  // an arrow's id, pictures and standard place

class StageScene : public eng::Scene {
public:
    explicit StageScene(Shell& shell, bool showsMessages = false);
    ~StageScene() override;

    void create(const eng::SceneParams& params) final;
    void exit() override;
    // The live record (for dumps and the shell).
    Record record() const { return rec; }

protected:
    // Builds the pictures and the controls (called by create, then `refresh` runs).
    virtual void build() = 0;
    // Turns the record (and the scene's own small state) into what shows and what is enabled.
    virtual void refresh() {}

    Shell& S;
    Record rec;  // the live record

    // ---- the record ----
    int f(Field k) const;
    void set(Field k, int v);
    int item(Item i) const;  // holding value
    void setItem(Item i, int v);
    bool holds(Item i) const { return item(i) != 0; }
    bool taken(Item i) const { return f(pickUpFlag(i)) == 1; }  // picked up from its place

    // ---- pictures (added to the scene's view in call order, named after their file) ----
    eng::Handle<eng::ImageRect> background(const Picture& p);  // the base, W x H at 0, 0
    eng::Handle<eng::ImageRect> picture(const Picture& p, double alpha = 1);
    eng::Handle<eng::ImageRect> picture(const Picture& p, Rect at, double alpha = 1);
    // An interface picture that is no part of the content description (digits, the title picture).
    eng::Handle<eng::ImageRect> picture(const std::string& path, Rect at, double alpha = 1);
    // Replaces the replacement background (second place in the view) with the picture; the base
    // picture itself means no replacement. Nothing changes when it shows already.
    void backdrop(const Picture& p);
    // The picture shows (alpha 1) or not (alpha 0).
    static void show(const eng::Handle<eng::DisplayObject>& o, bool shown = true);
    static void hide(const eng::Handle<eng::DisplayObject>& o) { show(o, false); }

    // ---- controls ----
    Spot spot(const std::string& name, Rect r);
    // A spot above everything on the screen (the item panel, the menu button, the letterbox bars),
    // for a scene that waits for one tap anywhere. It goes when the scene is left, or with
    // Spot::remove.
    Spot screenSpot(const std::string& name, Rect r);
    // Arrows at their standard places (0.8 alpha); `at` overrides the place.
    eng::Handle<eng::Button> leftArrow(SceneId target);
    eng::Handle<eng::Button> rightArrow(SceneId target);
    eng::Handle<eng::Button> backArrow(SceneId target);
    eng::Handle<eng::Button> leftArrowAt(SceneId target, double x, double y);
    eng::Handle<eng::Button> backArrowAt(SceneId target, double x, double y);
    // A back arrow whose target depends on the state (chosen when it is tapped).
    eng::Handle<eng::Button> backArrowDo(std::function<void()> fn);
    const std::vector<eng::Handle<eng::Button>>& arrows() const { return arrows_; }

    // ---- moves ----
    // Standard move: hide the panel, hide the menu, go to the target with the record as `data`.
    void move(SceneId target, eng::Transition t = {});
    // The answer "go to the target" for a spot.
    std::function<void()> go(SceneId target) {
        return [this, target] { move(target); };
    }
    std::string previousScene() const;

    // ---- items ----
    bool selected(Item i) const;
    int selectedItem() const;
    // Pick-up of an item lying in the scene: hides the spot and the picture, opens the item's
    // close-up (picture and size from the catalogue), plays the pick-up sound on channel 30, sets the
    // holding value and the pick-up flag to 1 and shows the panel (or hides it, with `thenHidePanel`).
    void pickUp(Item i, Spot spot, eng::Handle<eng::DisplayObject> pictureInScene = {},
                bool thenHidePanel = false);
    // The item is used up (holding 0) and the panel shows what is left.
    void useUp(Item i);
    // The item turns into another (0 and 1) and the panel shows it.
    void trade(Item from, Item to);
    void viewPanel();  // itemPanelHandler.view(rec)
    void hidePanel();

    // Rattle feedback on a spot: the sound on the rotating channel and the moved picture while down.
    void rattle(const eng::TouchEvent& e, eng::SoundId sound, RotatingChannel& ch,
                eng::Handle<eng::DisplayObject> movedPicture);

    // ---- alerts ----
    // The platform's alert with an empty title. The answer gets the 1-based index of the pressed
    // button, runs only while the scene exists, and the scene settles after it as after a spot's.
    void ask(const std::string& message, std::vector<std::string> buttons, std::function<void(int)> answer);

    // ---- messages, sounds ----
    void showMessage(const std::string& text, double x, double y = 20, double strength = 0.6) {
        S.showMessage(text, x, y, strength);
    }
    void hideMessage() { S.hideMessage(300); }
    void playSE(eng::SoundId s, int channel) { S.playSE(s, channel); }
    // A sound on a rotating channel: it plays, and the channel turns on, only while sound effects
    // are on.
    void playRotating(eng::SoundId s, RotatingChannel& ch);
    void playSE(eng::SoundId s, RotatingChannel& ch) { playRotating(s, ch); }
    const SoundBank& snd() const { return S.sounds; }

    // ---- sequences ----
    // Plays the sequence (stopping the one that runs).
    void play(Seq s);
    void stopSequence();
    bool sequenceRunning() const { return static_cast<bool>(running_); }
    // A number-dial lock: the digit pictures ("img/suuji/suuji_N.png", 50 x 50 at alpha 0.5, at the
    // given top-left corners) and a spot per dial; each turn plays the sound on the rotating channel,
    // puts the new digit's picture on top and, on the turn that completes the code, calls `opened`.
    struct Dials {
        std::vector<eng::Point> digits;
        std::vector<Rect> spots;
        std::vector<int> code;
        eng::SoundId sound{};
        int lowChannel = 2, highChannel = 5;
        std::function<void()> opened;
    };
    void dials(Dials d);
    // Makes the dial spots take no more touches (once the lock is open).
    void freezeDials();
    // The sparkle over something small that lies in the scene, by its centre: a sprite that twinkles
    // 500 ms after this call and then 2 s after each twinkle, until the scene is left. It sets the
    // shell's `spriteSuffix` to the sheet it chose (see sparkleSheetSuffix).
    void sparkle(double cx, double cy);

    // Timers and tweens that only act while this scene exists.
    eng::TimerHandle after(double ms, std::function<void()> fn);
    eng::TweenHandle tween(eng::Handle<eng::DisplayObject> obj, eng::TweenProps p, eng::TweenOptions o = {});
    void fade(eng::Handle<eng::DisplayObject> obj, double alpha, double ms,
              eng::Easing e = eng::Easing::Linear);

private:
    friend class Seq;
    struct Running;
    struct DialState;
    struct SparkleState;
    eng::Handle<eng::Button> makeArrow(const ArrowKind& k, double x, double y, std::function<void()> fn);
    void settle();
    void advance();
    void finishSequence(bool moving);
    void beginCutScene();
    void restoreControls();
    void turnDial(size_t i);

    bool showsMessages_;
    bool moved_ = false;
    std::string basePath_;
    eng::Handle<eng::ImageRect> replacement_;
    std::vector<eng::Handle<eng::Button>> arrows_;
    std::vector<eng::Handle<eng::Button>> screenSpots_;
    std::unique_ptr<Running> running_;
    std::unique_ptr<DialState> dials_;
    std::unique_ptr<SparkleState> sparkle_;
};

// The sparkle sheet's suffix ("" or "@2x") for the platform's name, whether it shows high-resolution
// pictures and the largest texture it takes.
std::string sparkleSheetSuffix(const std::string& platform, bool highResImages, int maxTextureSize);

// Registers every scene of the game (title, ending, stage scenes) with the scene manager.
void registerScenes(Shell& shell);

}  // namespace game
