#pragma once
// A rectangle that swallows every touch and tap that reaches it (the touch blocker, veils).
#include "engine/engine.h"

namespace game {

// Creates the rectangle (left, top, width, height, fill colour) as the topmost child of `parent`.
// It takes touches only while it can be seen by the hit test (alpha above 0 and visible).
eng::Handle<eng::RectObject> setScreenCutter(eng::Group& parent, double left, double top, double width,
                                             double height, eng::Color fill);

}  // namespace game
