#pragma once
// The narrow interface between the engine and a platform. Two backends exist: the SDL2 window
// (renderer, SDL_mixer, SDL_ttf, SDL_image) and headless (software renderer into a surface, sound
// recorded only, time driven by a script). Both render through the same SDL renderer code.
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/system.h"

namespace eng {

class Engine;

class Backend : public AudioOutput, public SystemOutput {
public:
    ~Backend() override = default;
    // Called once the engine exists (fonts, text measuring, textures can be set up).
    virtual void attach(Engine& e) = 0;
    // Draws the current frame (window: to the screen; headless: to its surface).
    virtual void render() = 0;
    // Writes the last rendered frame, window-sized and letterboxed, as PNG.
    virtual bool screenshot(const std::string& pngPath) = 0;
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
};

struct BackendOptions {
    int windowWidth = 960, windowHeight = 640;
    std::string title = "kormath";
    // The size was asked for (the command line): the window opens at it for this run and leaves
    // the remembered window state as it was. Otherwise the window backend opens where and as
    // large as the window was last time.
    bool sizeGiven = false;
};

std::unique_ptr<Backend> makeSdlBackend(const BackendOptions& opt);
std::unique_ptr<Backend> makeHeadlessBackend(const BackendOptions& opt);

// Window backend main loop (engine/frame_loop.h): pumps events into the engine, steps frames at 30
// per second in real time while something moves and sleeps until the next event or deadline
// otherwise, draws only frames that changed, until the system asks to quit or the window closes.
// Returns the exit code.
int runWindowLoop(Engine& e, Backend& b);

}  // namespace eng
