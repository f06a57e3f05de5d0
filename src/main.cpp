// kormath: the room-escape game, in a window or headless under a script.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <memory>
#include <string>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/script.h"
#include "engine/system.h"
#include "game/shell.h"

#ifndef KORMATH_DEFAULT_CONTENT
// Stands in when the build defines no pack path of its own; main tries this path only after the
// installed folder.
#define KORMATH_DEFAULT_CONTENT ""
#endif

namespace {

const char* kUsage =
    "usage: kormath [options]\n"
    "  --headless          no window and no audio device; time advances only through the script\n"
    "  --script FILE|-     run script commands from FILE (- = standard input); needs --headless\n"
    "  --save-dir DIR      where the save records live (default $XDG_DATA_HOME/kormath,\n"
    "                      else ~/.local/share/kormath)\n"
    "  --assets DIR        the content pack (default: the one the build made)\n"
    "  --seed N            seed of the game's random numbers (default 1)\n"
    "  --window WxH        window size for this run, and the size of headless screenshots (default:\n"
    "                      the window as it was last time, else 960x640)\n"
    "  --help              this text\n";

// Returns 2 for main to pass on as the exit status; a backend that cannot start and a caught
// exception give 1 instead.
int usageError(const std::string& what) {
    std::cerr << "kormath: " << what << "\n" << kUsage;
    return 2;
}

// stat follows symbolic links, so a link to a directory counts as one.
bool isDir(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableDir() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the string takes its length from n.
    // "/usr/bin/kormath" gives "/usr/bin"; if the link cannot be read, the answer is ".", the
    // current directory.
    std::string p(buf, static_cast<size_t>(n));
    auto pos = p.find_last_of('/');
    return pos == std::string::npos ? "." : p.substr(0, pos);
}

// Both halves must be consumed whole: "960x640" splits into 960 and 640, while in "960x640px" stoi
// stops after 3 of 5 characters and the size is refused. An empty or overflowing half makes stoi
// throw, which also gives false. w and h may already be changed by then, so callers must not use
// them after a failure.
bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        const std::string ws = s.substr(0, x), hs = s.substr(x + 1);
        w = std::stoi(ws, &a);
        h = std::stoi(hs, &b);
        if (a != ws.size() || b != hs.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    return w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

bool parseSeed(const std::string& s, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the value round, and it reads an empty string as 0,
    // so both are turned away beforehand.
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    // Cleared because strtoull sets errno only on failure; an old ERANGE would otherwise refuse a
    // good seed. 18446744073709551615 still passes, one more does not.
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

// The window build tells the player in the window too, before quitting.
void alreadyRunningAlert(const eng::BackendOptions& bopt, const std::string& assets,
                         const std::string& folder) {
    try {
        auto backend = eng::makeSdlBackend(bopt);
        if (!backend) return;
        eng::EngineConfig cfg;
        cfg.assetsDir = assets;
        cfg.saveDir = folder;  // nothing is read or written there: the game does not start
        // Declared after the backend it refers to, so it is destroyed before it.
        eng::Engine engine(cfg, *backend);
        engine.setRecording(false);
        engine.alerts().show(
            {"kormath",
             "このゲームはすでに起動しています。\n同じセーブデータで二つ同時には遊べません。",
             {"OK"},
             [&engine](int) { engine.system().quit(); }});
        eng::runWindowLoop(engine, *backend);
    } catch (const std::exception&) {
        // The message is on standard error already.
    }
}

}  // namespace

// Checks options, content pack, script and save folder in that order and only then starts the
// game, so a wrong command line ends before a window opens.
int main(int argc, char** argv) {
    bool headless = false;
    std::string script, saveDir, assets;
    bool haveScript = false;
    uint64_t seed = 1;
    eng::BackendOptions bopt;
    bopt.title = "脱出ゲーム 穴蔵からの脱出";  // as the title screen shows it

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value, so the loop does not read it as an option; the next word is
        // taken even if it begins with "--".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            if (!value(script)) return usageError("--script needs a file name or -");
            haveScript = true;
        } else if (a == "--save-dir") {
            if (!value(saveDir) || saveDir.empty()) return usageError("--save-dir needs a directory");
        } else if (a == "--assets") {
            if (!value(assets) || assets.empty()) return usageError("--assets needs a directory");
        } else if (a == "--seed") {
            if (!value(v) || !parseSeed(v, seed)) return usageError("--seed needs a whole number 0 or more");
        } else if (a == "--window") {
            if (!value(v) || !parseSize(v, bopt.windowWidth, bopt.windowHeight))
                return usageError("--window needs a size like 960x640");
            bopt.sizeGiven = true;
        } else {
            return usageError("unknown option \"" + a + "\"");
        }
    }
    // Tested after the loop, so the two options may come in either order.
    if (haveScript && !headless) return usageError("--script works only with --headless");

    if (assets.empty()) {
        // Installed (PREFIX/bin next to PREFIX/share/kormath), then the build's own pack, then a
        // pack beside the binary.
        const std::string installed = executableDir() + "/../share/kormath/content";
        assets = isDir(installed) ? installed : KORMATH_DEFAULT_CONTENT;
        // The last candidate is taken without a check; the test below then only warns, and the
        // start goes on.
        if (!isDir(assets)) assets = executableDir() + "/content";
    }
    if (!isDir(assets))
        std::cerr << "kormath: warning: no content pack at " << assets
                  << "; pictures and sounds are missing\n";

    // The script, opened close-on-exec like every file of the game.
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> scriptBuf;
    std::unique_ptr<std::istream> scriptFile;
    // "-" leaves scriptFile empty, which later selects standard input.
    if (haveScript && script != "-") {
        // open() with O_RDONLY succeeds on a directory, so the trouble would show only at the
        // first read.
        if (isDir(script)) {
            std::cerr << "kormath: the script " << script << " is a directory, not a file of commands\n";
            return 2;
        }
        int fd = ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::cerr << "kormath: cannot open the script " << script << ": " << std::strerror(errno) << "\n";
            return 2;
        }
        // The buffer takes over the descriptor and closes it. The stream only borrows the buffer,
        // which is declared first and so destroyed last.
        scriptBuf = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in);
        scriptFile = std::make_unique<std::istream>(scriptBuf.get());
    }

    // One game per save folder: a second copy would overwrite the first one's progress.
    const std::string folder = saveDir.empty() ? eng::defaultDocumentsDir() : saveDir;
    // Lives until main returns, so it outlasts the engine and the shell, which are local to the
    // try block below.
    std::unique_ptr<eng::FolderLock> folderLock;
    std::string lockWhy;
    const auto lock = eng::FolderLock::take(folder, folderLock, &lockWhy);
    // Failing to take the lock only warns; just HeldElsewhere stops the start.
    if (lock == eng::FolderLock::Outcome::Failed)
        std::cerr << "kormath: warning: " << lockWhy
                  << "; another copy of the game on this folder would not be noticed\n";
    if (lock == eng::FolderLock::Outcome::HeldElsewhere) {
        std::cerr << "kormath: the game is already running on the save folder " << folder
                  << "; close that copy first, or give another folder with --save-dir\n";
        if (!headless) alreadyRunningAlert(bopt, assets, folder);
        return 2;
    }

    try {
        auto backend = headless ? eng::makeHeadlessBackend(bopt) : eng::makeSdlBackend(bopt);
        if (!backend) {
            std::cerr << "kormath: cannot start the " << (headless ? "headless" : "window") << " backend\n";
            return 1;
        }
        eng::EngineConfig cfg;
        cfg.assetsDir = assets;
        cfg.saveDir = saveDir;
        cfg.seed = seed;
        eng::Engine engine(cfg, *backend);
        // Only the headless dump reads what was played and opened; a window session keeps none.
        if (!headless) {
            engine.setRecording(false);
            engine.setBackAnswersAlerts(true);  // Escape closes a dialog, as a phone's back key does
        }
        // The shell keeps a reference to the engine, so it has to go first. The reset below does
        // that on the normal path, and unwinding keeps the same order after an exception.
        auto shell = game::boot(engine);

        int rc = 0;
        if (!headless) {
            rc = eng::runWindowLoop(engine, *backend);
        } else if (haveScript) {
            std::istream& in = scriptFile ? static_cast<std::istream&>(*scriptFile) : std::cin;
            rc = eng::runScript(engine, *backend, in, std::cout, std::cerr);
        }
        // Headless without a script: start-up only (useful to check that the game boots).
        shell.reset();
        return rc;
    } catch (const std::exception& x) {
        std::cerr << "kormath: fatal: " << x.what() << "\n";
        return 1;
    }
}
