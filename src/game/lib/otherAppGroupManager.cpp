#include "game/lib/otherAppGroupManager.h"

#include "game/shell.h"

namespace game {

std::vector<OtherAppEntry> loadOtherApps(Shell&) { return {}; }
eng::Handle<eng::Group> newOtherAppGroup(Shell&, eng::Handle<eng::Group>) { return {}; }
void otherAppGroupManager(Shell&) {}

}  // namespace game
