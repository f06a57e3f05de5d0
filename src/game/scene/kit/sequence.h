#pragma once
// A sequence: the timed steps of an animation, written in the order they happen.
//
//     play(blocking()
//              .sound(snd().water_tubo_sound, 1)
//              .fade(water1_, 1, 800).wait(1000)
//              .fade(water2_, 1, 800).wait(1000));
//
// Fades start where they stand and run on while the next steps go on; `wait` is the only step that
// takes time. The scene owns the sequence it plays: starting another one or leaving the scene stops
// it. A blocking sequence holds the touch blocker from its first step to its end; a cut-scene takes
// the panel, the menu and the arrows away for its whole length and brings them back at its end (or
// on the way to the scene it moves to). While a sequence runs the scene does not settle; it does
// when the sequence ends.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/picture.h"
#include "game/scene/sceneRegistry.h"

namespace game {

class StageScene;

class Seq {
public:
    enum class Mode { Plain, Blocking, CutScene };
    explicit Seq(Mode m = Mode::Plain) : mode_(m) {}

    Seq& wait(double ms);
    Seq& then(std::function<void()> fn);
    // Fades the object's alpha from where it stands (any fade still running on it stops).
    Seq& fade(eng::Handle<eng::DisplayObject> o, double alpha, double ms,
              eng::Easing e = eng::Easing::Linear);
    Seq& show(eng::Handle<eng::DisplayObject> o);  // alpha 1 at once
    Seq& hide(eng::Handle<eng::DisplayObject> o);  // alpha 0 at once
    Seq& front(eng::Handle<eng::DisplayObject> o);
    Seq& sound(eng::SoundId s, int channel);
    Seq& background(const Picture& p);  // replaces the replacement background
    // Ends the sequence with a standard move (after the controls of a cut-scene start coming back).
    Seq& move(SceneId target, eng::Transition t = {});

    Mode mode() const { return mode_; }

private:
    friend class StageScene;
    struct Step {
        double wait = 0;
        std::function<void(StageScene&)> act;
    };
    Seq& add(std::function<void(StageScene&)> act) {
        steps_.push_back({0, std::move(act)});
        return *this;
    }
    Mode mode_;
    std::vector<Step> steps_;
};

inline Seq sequence() { return Seq(Seq::Mode::Plain); }
inline Seq blocking() { return Seq(Seq::Mode::Blocking); }
inline Seq cutScene() { return Seq(Seq::Mode::CutScene); }

}  // namespace game
