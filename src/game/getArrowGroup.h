#pragma once
// The pair of arrow buttons of the hint pages.
#include <functional>

#include "engine/engine.h"

namespace game {

struct Shell;

// Builds the pair in `parent` (on top); each button plays the button sound when a touch begins and
// runs its handler when the touch ends.
eng::Handle<eng::Group> getArrowGroup(Shell& shell, eng::Handle<eng::Group> parent,
                                      std::function<void()> onLeft, std::function<void()> onRight);

}  // namespace game
