#include "game/lib/helpGroupManager.h"

#include "game/shell.h"

namespace game {

eng::Handle<eng::Group> newHelpGroup(Shell&, eng::Handle<eng::Group>) { return {}; }
void helpGroupManager(Shell&) {}

}  // namespace game
