#pragma once
// The phone's back key is taken away from the platform for the whole run, so that the game is never
// left by accident.
#include "engine/input.h"

namespace game {

struct Shell;

// Installs the key listener on the engine (once, at start-up).
void hardKeyListener(Shell& shell);

// The listener itself: consumes a back press and its release; everything else goes on.
class BackKeyHandler {
public:
    bool operator()(const eng::KeyEvent& e);
    bool backPressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

}  // namespace game
