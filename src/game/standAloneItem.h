#pragma once
// The pick-up close-up shown when an item is taken from a view.
#include <string>

#include "engine/engine.h"

namespace game {
struct Shell;
eng::Handle<eng::Group> standAloneItem(Shell& shell, const std::string& image, double w, double h);
}  // namespace game
