#pragma once
// The sound panel: two switches, BGM (the ambient crickets) and SE (every sound effect).
#include "engine/engine.h"

namespace game {

struct Shell;

struct SoundPanel {
    eng::Handle<eng::Group> group;      // labels and switch buttons
    eng::Handle<eng::RectObject> veil;  // the pale cover under it
};

// Opens the panel over the menu group; the caller removes both parts to close it and then releases
// the touch blocker.
SoundPanel setBGM(Shell& shell, eng::Handle<eng::Group> menuGroup);

}  // namespace game
