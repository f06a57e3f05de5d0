#pragma once
// The script driver of the headless mode: one command per line.
//
//   tap X Y            touch began and ended at (X, Y) at the same instant
//   down X Y / move X Y / up X Y / cancel
//   wait MS            run the game for MS ms of game time, frame by frame (whole frames, rounded up)
//   alert N            press button N (1-based) of the open alert
//   key NAME down|up   a hardware key event ("back", "volumeup", ...)
//   webrequest VIEW URL  a followed link inside a web view: VIEW is ad1, ad2, ad3 (the views named
//                      so in the native layer) or bbs
//   dump               the state as one line of JSON (flushed at once)
//   screenshot FILE    the current frame, window-sized and letterboxed, as PNG
//   quit               end the run
// Blank lines and lines starting with "#" are ignored; coordinates are content points and may have
// decimals.
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace eng {

class Engine;
class Backend;

// A line the driver cannot run; what() says why (without the line number).
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs single lines against an engine. Used by runScript and by the in-process test harness.
class ScriptRunner {
public:
    // `out` receives the dumps (nullptr: keep them only in lastDump()).
    ScriptRunner(Engine& e, Backend& b, std::ostream* out);
    enum class Result { Continue, End };
    // Runs one line. Throws ScriptError when the line is wrong or cannot be carried out; returns
    // End after `quit` or when the game has asked to quit.
    Result execute(const std::string& line);
    const std::optional<nlohmann::json>& lastDump() const { return lastDump_; }

private:
    Engine& e_;
    Backend& b_;
    std::ostream* out_;
    std::optional<nlohmann::json> lastDump_;
    double lastX_ = 0, lastY_ = 0;
};

// Runs commands from `in`, line by line as they arrive, printing dumps to `out` (flushed at once).
// Returns the process exit code: 0 at the end of the script or when the game quits, 2 on a script
// error (message on `err` naming the line: "script line N: ..."), 1 when the game itself throws
// while a line runs (also named: "script line N: the game failed: ...").
int runScript(Engine& e, Backend& b, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace eng
