#pragma once
// Stand-in for the game's picture record, so that the generated list compiles in its tests.
namespace game {
struct Picture {
    const char* path;
    double x, y, w, h;
};
}  // namespace game
