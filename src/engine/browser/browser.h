#pragma once
// The browser backend (built with Emscripten): a 2D canvas letterboxed to the page, pointer events
// as touches (one at a time), Escape and the phone's back button as the back key, Web Audio on the
// 32 channels, save records mirrored one key each into localStorage, web views as iframes over the
// canvas, and the main loop on the browser's animation frames. Its JavaScript half is page.js.
#include <memory>

#include "engine/backend.h"

namespace eng {

class Engine;

namespace browser {

// Where the page puts the content pack and the save records in the in-memory file system.
inline constexpr const char* kContentDir = "/content";
inline constexpr const char* kSaveDir = "/save";

std::unique_ptr<Backend> makeBrowserBackend();

// True when the page was opened for the script driver (the game clock then moves only through
// scripts handed to the page's script function, not with real time).
bool scriptedPage();

// Hands the engine to the browser's animation frames: 30 game frames per second in real time
// (none in a scripted page), drawing only when the picture changed. Returns at once; the engine
// and the backend must live for the rest of the page's life.
void runBrowserLoop(Engine& e, Backend& b);

}  // namespace browser
}  // namespace eng
