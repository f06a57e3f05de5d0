#include "game/android/hardKeyListener.h"

#include <memory>

#include "game/shell.h"

namespace game {

bool BackKeyHandler::operator()(const eng::KeyEvent& e) {
    if (e.keyName != "back") return false;
    if (e.phase == "down") {
        pressed_ = true;
        return true;
    }
    if (e.phase == "up" && pressed_) {
        pressed_ = false;
        // A web popup would be closed here; the game shows none (its pages are embedded views,
        // which stay on screen).
        return true;
    }
    // A release whose press came before we were listening belongs to the platform.
    return false;
}

void hardKeyListener(Shell& shell) {
    auto handler = std::make_shared<BackKeyHandler>();
    shell.E.input().addKeyListener([handler](const eng::KeyEvent& e) { return (*handler)(e); });
}

}  // namespace game
