#pragma once
// The hint pages: three pages of instructions over a dark veil, turned by swipes or arrows, closed by
// the close button.
#include "engine/engine.h"

namespace game {

struct Shell;

// Builds the overlay (at page 1) and returns it; the caller puts it into its view.
eng::Handle<eng::Group> newHelpGroup(Shell& shell, eng::Handle<eng::Group> parent);

// Opens the hint pages over the current scene's view (kept as the scene's `helpGroup`; the close
// button removes it).
void helpGroupManager(Shell& shell);

}  // namespace game
