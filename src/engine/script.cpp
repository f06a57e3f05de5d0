// The headless script driver.
#include "engine/script.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"

namespace eng {

namespace {

// Input echoed in a message: a long token is cut (at a character boundary) so that the message
// stays readable whatever the script holds.
std::string clip(const std::string& s) {
    constexpr size_t kMax = 40;
    if (s.size() <= kMax) return s;
    // In UTF-8 a byte of the form 10xxxxxx continues a character. If byte 40 is one, the cut moves
    // back to that character's first byte, and the whole character is dropped.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut) + "... (" + std::to_string(s.size()) + " characters)";
}

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream is(s);
    for (std::string t; is >> t;) w.push_back(t);
    return w;
}

// Everything after the first `skip` words, with its inner spaces kept.
std::string restAfter(const std::string& line, int skip) {
    // Works on the raw line because splitWords loses the spacing: `screenshot  my shot.png ` with
    // skip 1 gives `my shot.png`. If there are fewer words than `skip`, the result is empty.
    size_t i = 0;
    for (int k = 0; k < skip; ++k) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t end = line.size();
    while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
    return line.substr(i, end - i);
}

// Plain decimal numbers only ("12", "-3.5", ".5", "1e3"); strtod alone would also take "0x1f",
// "inf" and "nan".
bool decimalSyntax(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "-"
    // fail.
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent needs digits of its own: "1e3" passes, "1e" and "1e+" don't.
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything left over, as in "12px", makes the whole word invalid.
    return i == s.size();
}

// strtod supplies the value and decimalSyntax narrows what it may accept. A number too large for a
// double, such as "1e999", is well formed but is refused through ERANGE.
double number(const std::string& cmd, const std::string& what, const std::string& s) {
    const char* b = s.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(b, &end);
    if (!decimalSyntax(s) || end == b || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        throw ScriptError("bad number \"" + clip(s) + "\" for " + what + " of " + cmd);
    return v;
}

// The base is fixed at 10, so "010" is ten. "2.5" fails because strtol stops at the point. The
// range is checked while the value is still a long, which keeps the cast to int from losing
// anything.
int wholeNumber(const std::string& cmd, const std::string& what, const std::string& s) {
    const char* b = s.c_str();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(b, &end, 10);
    if (end == b || *end != '\0' || errno == ERANGE || v < -1000000 || v > 1000000)
        throw ScriptError("bad number \"" + clip(s) + "\" for " + what + " of " + cmd);
    return static_cast<int>(v);
}

// `n` counts the arguments without the command word, hence the + 1: "wait 50" has two words and n
// is 1.
void expectArgs(const std::vector<std::string>& w, size_t n, const char* usage) {
    if (w.size() != n + 1) throw ScriptError(std::string("expected \"") + usage + "\"");
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& e, Backend& b, std::ostream* out) : e_(e), b_(b), out_(out) {}

// Runs one line. Bad input is thrown as ScriptError, while failures of the game or the system pass
// through as other exceptions; runScript turns the two into different exit codes.
ScriptRunner::Result ScriptRunner::execute(const std::string& rawLine) {
    std::string line = rawLine;
    // getline removes the '\n' but leaves the '\r' of a script with Windows line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto w = splitWords(line);
    // Words from splitWords are never empty, so w[0][0] exists once `w` has an element.
    if (w.empty() || w[0][0] == '#') return Result::Continue;
    const std::string& cmd = w[0];

    // Stores the position in lastX_ and lastY_ as well as checking it, because "cancel" takes no
    // arguments and reuses the last point given.
    auto point = [&](const char* usage) {
        expectArgs(w, 2, usage);
        lastX_ = number(cmd, "X", w[1]);
        lastY_ = number(cmd, "Y", w[2]);
    };

    if (cmd == "tap") {
        point("tap X Y");
        // Both phases use the same point and the clock doesn't advance between them, so the touch
        // has neither wandered nor taken any game time.
        e_.touch(TouchPhase::Began, lastX_, lastY_);
        e_.touch(TouchPhase::Ended, lastX_, lastY_);
    } else if (cmd == "down") {
        point("down X Y");
        e_.touch(TouchPhase::Began, lastX_, lastY_);
    } else if (cmd == "move") {
        point("move X Y");
        e_.touch(TouchPhase::Moved, lastX_, lastY_);
    } else if (cmd == "up") {
        point("up X Y");
        e_.touch(TouchPhase::Ended, lastX_, lastY_);
    } else if (cmd == "cancel") {
        expectArgs(w, 0, "cancel");
        e_.touch(TouchPhase::Cancelled, lastX_, lastY_);
    } else if (cmd == "wait") {
        expectArgs(w, 1, "wait MS");
        // Zero is allowed. The upper bound is 86,400,000 ms, and a wait of exactly that still
        // runs.
        double ms = number(cmd, "MS", w[1]);
        if (ms < 0) throw ScriptError("wait needs a time of 0 ms or more, not " + clip(w[1]));
        if (ms > 24.0 * 3600 * 1000) throw ScriptError("wait of more than a day: " + clip(w[1]));
        e_.advance(ms);
    } else if (cmd == "alert") {
        expectArgs(w, 1, "alert N");
        int n = wholeNumber(cmd, "N", w[1]);
        const AlertSpec* a = e_.alerts().current();
        if (!a) throw ScriptError("alert " + clip(w[1]) + ": no alert is open");
        // Buttons are numbered from 1: with two buttons, 1 and 2 are accepted and 0 and 3 are
        // refused.
        if (n < 1 || n > static_cast<int>(a->buttons.size()))
            throw ScriptError("alert " + clip(w[1]) + ": the open alert has buttons 1.." +
                              std::to_string(a->buttons.size()));
        e_.alerts().press(n);
        // Input empties the graveyard after its own events, but this press goes straight to the
        // alerts, so it has to be done here.
        emptyGraveyard();
    } else if (cmd == "key") {
        expectArgs(w, 2, "key NAME down|up");
        if (w[2] != "down" && w[2] != "up")
            throw ScriptError("key " + clip(w[1]) + ": the phase must be down or up, not \"" + clip(w[2]) +
                              "\"");
        // KeyEvent holds the phase first and the name second, the reverse of the order in the
        // script.
        e_.key(KeyEvent{w[2], w[1]});
    } else if (cmd == "webrequest") {
        // A minimum instead of expectArgs, because the URL is taken as the rest of the line and
        // may contain spaces.
        if (w.size() < 3) throw ScriptError("expected \"webrequest VIEW URL\"");
        const std::string& view = w[1];
        if (view != "ad1" && view != "ad2" && view != "ad3" && view != "bbs")
            throw ScriptError("webrequest: unknown view \"" + clip(view) + "\" (ad1, ad2, ad3 or bbs)");
        auto v = e_.findWebView(view);
        // A known name isn't enough: the view must also exist at this moment.
        if (!v) throw ScriptError("webrequest: the web view " + view + " does not exist now");
        v->request(restAfter(line, 2), "link");
        emptyGraveyard();
    } else if (cmd == "dump") {
        expectArgs(w, 0, "dump");
        // Kept even when there is no output stream, so a runner made without one still has the
        // result.
        lastDump_ = e_.dump();
        // One dump is one line of output. The replace handler substitutes invalid UTF-8 in a
        // string, where the default handler would throw.
        if (out_) {
            *out_ << lastDump_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            out_->flush();
        }
    } else if (cmd == "screenshot") {
        if (w.size() < 2) throw ScriptError("expected \"screenshot FILE\"");
        const std::string file = restAfter(line, 1);
        // Only a regular file in an existing folder: a FIFO or a device would block or take
        // anything; the picture is then written whole or not at all.
        struct stat st {};
        // A failed stat is let through here, since the file normally doesn't exist yet; the folder
        // check below catches a bad path.
        if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw ScriptError("screenshot: cannot write " + clip(file) + ": it is not a regular file");
        const auto slash = file.find_last_of('/');
        // "shot.png" gives ".", "/shot.png" gives "/" and "out/shot.png" gives "out".
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw ScriptError("screenshot: cannot write " + clip(file) + ": no folder " + clip(dir));
        // Draws first, so the picture shows the state left by the lines before this one.
        b_.render();
        // The path was fine, so a failure here is the system's (a full disk): not a script error.
        if (!b_.screenshot(file))
            throw std::runtime_error("screenshot: writing " + clip(file) + " failed (see the message above)");
    } else if (cmd == "quit") {
        expectArgs(w, 0, "quit");
        return Result::End;
    } else {
        throw ScriptError("unknown command \"" + clip(cmd) + "\"");
    }
    // Any command may lead the game to ask for its end, so the request is checked after each one.
    return e_.quitRequested() ? Result::End : Result::Continue;
}

// Returns 0 when the script ends or the game quits, 2 for a mistake in the script and 1 when the
// game or the system fails. The first error stops the run. Line numbers start at 1 and count blank
// and comment lines too.
int runScript(Engine& e, Backend& b, std::istream& in, std::ostream& out, std::ostream& err) {
    ScriptRunner runner(e, b, &out);
    std::string line;
    // The game may already have ended the app during start-up: then no line runs.
    for (long n = 1; !e.quitRequested() && std::getline(in, line); ++n) {
        try {
            if (runner.execute(line) == ScriptRunner::Result::End) break;
        } catch (const ScriptError& x) {
            // Flushed before the error is written, so earlier dumps come out ahead of the message
            // when both streams go to one place.
            out.flush();
            err << "script line " << n << ": " << x.what() << std::endl;
            return 2;
        } catch (const std::exception& x) {
            // Not the script's fault: the game itself failed while running this line.
            out.flush();
            err << "script line " << n << ": the game failed: " << x.what() << std::endl;
            return 1;
        }
    }
    out.flush();
    return 0;
}

}  // namespace eng
