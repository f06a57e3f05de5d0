#pragma once
// The list of the maker's other apps: twelve icons with captions over a dark veil; a tap on an icon
// opens the app's store page outside the game.
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

struct Shell;

struct OtherAppEntry {
    std::string icon;     // "img/other_app/....png"
    std::string caption;  // two lines
    std::string id;       // store package identifier
};

// Reads the entries from the content pack ("otherApps.json"); a missing or damaged file gives an
// empty list (and a warning).
std::vector<OtherAppEntry> loadOtherApps(Shell& shell);

// Builds the overlay into `parent` and returns it.
eng::Handle<eng::Group> newOtherAppGroup(Shell& shell, eng::Handle<eng::Group> parent);

// Opens the list over the current scene's view (kept as the scene's `otherAppGroup`; the close
// button removes it).
void otherAppGroupManager(Shell& shell);

}  // namespace game
