#pragma once
// The letterbox bars: four black rectangles around the content area that hide whatever lies
// outside it on screens of another shape.
#include "engine/engine.h"

namespace game {

// A group at 0, 0 in `parent` holding "top", "bottom", "left" and "right", each 100 points deep.
eng::Handle<eng::Group> setHidePillar(eng::Group& parent, double W, double H);

}  // namespace game
