#pragma once
// A picture of the content pack as a scene places it: its file and its rectangle in points (left,
// top, width, height). The constants in "game/pictures.h" are generated from the content
// description, so a scene and the pack always agree on where a picture goes.
#include <string>
#include <string_view>

namespace game {

struct Picture {
    const char* path;
    double x, y, w, h;
};

// The picture's name: its file name without folder and extension ("main_a_hole_move").
inline std::string pictureName(const Picture& p) {
    std::string_view s(p.path);
    if (auto slash = s.rfind('/'); slash != std::string_view::npos) s.remove_prefix(slash + 1);
    if (auto dot = s.rfind('.'); dot != std::string_view::npos) s = s.substr(0, dot);
    return std::string(s);
}

}  // namespace game
