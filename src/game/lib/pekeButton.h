#pragma once
// The close button (a cross) of the hint pages and the other-apps list: the button sound when the
// touch begins, and the overlay removed when a touch that began on it ends on it.
#include "engine/engine.h"

namespace game {
struct Shell;
eng::Handle<eng::Button> addPekeButton(Shell& S, eng::Handle<eng::Group> overlay, double alpha);
}  // namespace game
