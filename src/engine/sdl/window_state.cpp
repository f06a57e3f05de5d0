/*
 * Picks a per-user path, reads saved window geometry from JSON there and writes it back through a
 * temporary file. The three functions share no state: the path from windowStatePath is handed to
 * the other two, and an empty one makes both give up without a warning. Loading accepts all five
 * values or none, so the result is a complete state or nullopt. Saving leaves the old file in
 * place until the final rename.
 */
#include "engine/sdl/window_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"

namespace eng::sdl {

namespace fs = std::filesystem;

std::string windowStatePath() {
    // A relative $XDG_CONFIG_HOME is invalid and is ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kormath/window.json";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/kormath/window.json";
    return "";
}

std::optional<WindowState> loadWindowState(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buf;
    buf << in.rdbuf();
    // With exceptions off, broken text gives a discarded value instead of a throw. That value is
    // not an object, so it ends in the damaged branch below, as an empty file does.
    const nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    auto whole = [&](const char* k, int lo, int hi, int& out) {
        auto it = j.find(k);
        if (it == j.end() || !it->is_number_integer()) return false;
        // The range is checked on the wide type before the cast, so 5000000000 is refused rather
        // than wrapped into an int.
        const auto v = it->get<long long>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    };
    WindowState s;
    // is_object has to come first, since whole looks keys up in j. The chain stops at the first
    // bad value: a w of 8 is below 16 and rejects the whole file.
    bool ok = j.is_object() && whole("x", -100000, 100000, s.x) && whole("y", -100000, 100000, s.y) &&
              whole("w", 16, 16384, s.w) && whole("h", 16, 16384, s.h);
    if (ok) {
        auto it = j.find("fullscreen");
        ok = it != j.end() && it->is_boolean();
        if (ok) s.fullscreen = it->get<bool>();
    }
    if (!ok) {
        logWarn("the window settings " + path +
                " are damaged; the window opens at its default size (the file is rewritten on exit)");
        return std::nullopt;
    }
    return s;
}

bool saveWindowState(const std::string& path, const WindowState& s) {
    if (path.empty()) return false;
    const fs::path target(path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const std::string data =
        nlohmann::json{{"x", s.x}, {"y", s.y}, {"w", s.w}, {"h", s.h}, {"fullscreen", s.fullscreen}}.dump(1) +
        "\n";
    // A whole new file, then a rename over the old one: a crash leaves the old or the new state.
    const std::string tmp = path + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    const char* what = "create";
    if (ok) {
        size_t done = 0;
        // write may take only part of the data, so done moves on by what was accepted and an
        // interrupted call is repeated.
        while (ok && done < data.size()) {
            ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
        if (!ok) what = "write";
        // The data must be on disk before the rename, or a power cut could leave the final name on
        // an incomplete file.
        if (ok && ::fsync(fd) != 0) ok = false, what = "flush";
        if (::close(fd) != 0 && ok) ok = false, what = "close";
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false, what = "replace";
    if (!ok) {
        logWarn(std::string("cannot ") + what + " the window settings " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng::sdl
