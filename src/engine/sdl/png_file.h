#pragma once
// Screenshots: the PNG is made in memory and written with the engine's atomic write, so a full disk
// or a cut-short write never leaves a torn picture, and failures are reported.
#include <SDL.h>

#include <string>

namespace eng::sdl {

// Logs the reason and returns false on failure; the file is then as it was before.
bool writePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace eng::sdl
