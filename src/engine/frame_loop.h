#pragma once
// Render on change: the real-time loop of a windowed platform. Frames step at 30 per second only
// while something moves (a tween, a playing sprite); otherwise the loop sleeps until the next input
// event or the next timer or tween deadline, so that timers still fire on time. A frame is drawn
// only when the picture would differ from the last one drawn (or the window asks for it: exposed,
// resized), and never while the window cannot be seen.
#include <cstdint>

namespace eng {

class DisplayObject;
class Engine;

// A fingerprint of everything the renderer draws from the tree: what is shown, where, how faded,
// with which picture, text or sprite frame. Two equal signatures draw the same frame at the same
// output size.
uint64_t displaySignature(const DisplayObject& root);

// What the loop needs from its platform. The window backend provides it with SDL; tests provide a
// virtual clock and scripted events.
class LoopHost {
public:
    virtual ~LoopHost() = default;
    // Monotonic wall time, ms.
    virtual double wallMs() = 0;
    // Waits until an input event arrives or timeoutMs has passed (0 = do not wait), then hands
    // every pending event to the engine. Returns false when the window was closed.
    virtual bool waitAndPump(double timeoutMs) = 0;
    // False while the window is minimised or hidden.
    virtual bool canDraw() = 0;
    // True once after the window was exposed, resized or changed mode: the next frame is drawn
    // whatever the tree says.
    virtual bool takeRedrawRequest() = 0;
    // Draws and presents the current frame.
    virtual void draw() = 0;
};

struct LoopStats {
    uint64_t framesDrawn = 0;
    uint64_t steps = 0;
    uint64_t waits = 0;  // calls of waitAndPump that were allowed to sleep
};

// Runs until the game asks to quit or the window closes. Returns the exit code.
int runFrameLoop(Engine& e, LoopHost& host, LoopStats* stats = nullptr);

// The longest the loop sleeps with nothing at all pending (ms).
constexpr double kIdleWakeMs = 1000;

}  // namespace eng
