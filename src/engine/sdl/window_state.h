#pragma once
// The desktop window's remembered place, size and fullscreen state: a small JSON file under
// $XDG_CONFIG_HOME/kormath (else ~/.config/kormath), written atomically. A damaged file is
// ignored with a warning and replaced at the next save.
#include <optional>
#include <string>

namespace eng::sdl {

struct WindowState {
    int x = 0, y = 0;  // top-left corner of the window's client area, desktop coordinates
    int w = 960, h = 640;
    bool fullscreen = false;
};

// Where the state lives; "" when neither $XDG_CONFIG_HOME nor $HOME gives a place.
std::string windowStatePath();
// nullopt when there is no file; a damaged one also warns.
std::optional<WindowState> loadWindowState(const std::string& path);
// Creates the folder when needed; false (with a warning) when the file cannot be written.
bool saveWindowState(const std::string& path, const WindowState& s);

}  // namespace eng::sdl
