#include "game/android/hardKeyListener.h"

#include "game/shell.h"

namespace game {

bool BackKeyHandler::operator()(const eng::KeyEvent&) { return false; }

void hardKeyListener(Shell&) {}

}  // namespace game
