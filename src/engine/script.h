#pragma once
// The script driver of the headless mode: one command per line (see README for the list).
#include <iosfwd>
#include <string>

namespace eng {

class Engine;
class Backend;

// Runs commands from `in`, line by line as they arrive, printing dumps to `out` (flushed at once).
// Returns the process exit code: 0 at the end of the script or when the game quits, 2 on a script
// error (message on `err` naming the line).
int runScript(Engine& e, Backend& b, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace eng
