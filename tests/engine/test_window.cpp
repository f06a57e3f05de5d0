// The window build under a real X server (Xvfb): F11 goes fullscreen, and the next launch opens the
// window as it was left. Skipped, with a message, where Xvfb is not installed.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "game/shell.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KORMATH_LSAN 1
#endif
#endif

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool onPath(const std::string& prog) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// An Xvfb server on a free display, for the life of the object.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd",  fd,          "-screen",
                                         "0",    "1280x800x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(fds[1]);
        if (pid_ > 0) {
            // The server writes its display number once it is ready.
            std::string num;
            char c;
            while (::read(fds[0], &c, 1) == 1 && c != '\n') num += c;
            if (!num.empty()) display_ = ":" + num;
        }
        ::close(fds[0]);
    }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int st = 0;
            ::waitpid(pid_, &st, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void pushKey(SDL_Keycode k) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = k;
        SDL_PushEvent(&ev);
    }
}

void pushQuit() {
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    SDL_PushEvent(&ev);
}

struct Launch {
    bool fullscreen = false;
    int w = 0, h = 0;
    std::string title;
};

// One launch of the game in a window: the keys given, then quit. Reports the window as it was
// when the loop ended.
Launch launch(const std::string& saveDir, eng::BackendOptions opt, std::vector<SDL_Keycode> keys) {
#ifdef KORMATH_LSAN
    // The X, D-Bus and GL libraries SDL loads for a window (and unloads again at SDL_Quit) keep
    // allocations of their own that the leak checker can no longer attribute to them.
    __lsan::ScopedDisabler libraryAllocations;
#endif
    Launch out;
    // A server that has just started may still refuse its first clients for a moment.
    auto backend = eng::makeSdlBackend(opt);
    for (int i = 0; !backend && i < 100; ++i) {
        ::usleep(100 * 1000);
        backend = eng::makeSdlBackend(opt);
    }
    if (!backend) return out;
    {
        eng::EngineConfig cfg;
        cfg.assetsDir = KORMATH_CONTENT_DIR;
        cfg.saveDir = saveDir;
        eng::Engine engine(cfg, *backend);
        auto shell = game::boot(engine);
        for (SDL_Keycode k : keys) pushKey(k);
        pushQuit();
        eng::runWindowLoop(engine, *backend);
        if (SDL_Window* w = theWindow()) {
            out.fullscreen = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (!out.fullscreen) SDL_GetWindowSize(w, &out.w, &out.h);
            out.title = SDL_GetWindowTitle(w);
        }
        shell.reset();
    }
    backend.reset();  // the window state is written as the window closes
    return out;
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* o = std::getenv(name)) old_ = o;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

TEST(WindowOnX, F11GoesFullscreenAndTheNextLaunchRemembersTheWindow) {
    if (!onPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs the xvfb package); "
                        "the window test needs an X server";
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const fs::path dir = fs::path(::testing::TempDir()) / ("kormath-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    ScopedEnv display("DISPLAY", x.display()), video("SDL_VIDEODRIVER", "x11"),
        audio("SDL_AUDIODRIVER", "dummy"), config("XDG_CONFIG_HOME", (dir / "config").string());
    const fs::path state = dir / "config/kormath/window.json";

    eng::BackendOptions opt;
    opt.title = "脱出ゲーム 穴蔵からの脱出";
    Launch first = launch((dir / "save").string(), opt, {SDLK_F11});
    EXPECT_EQ(first.title, opt.title);
    EXPECT_TRUE(first.fullscreen) << "F11 did not make the window fullscreen";
    ASSERT_TRUE(fs::exists(state)) << "no window state written";

    Launch second = launch((dir / "save").string(), opt, {});
    EXPECT_TRUE(second.fullscreen) << "the fullscreen state was not remembered";

    // The window's size from before fullscreen is what is remembered, and it comes back.
    {
        std::ifstream in(state);
        nlohmann::json j = nlohmann::json::parse(in);
        EXPECT_EQ(j["w"], 960);
        EXPECT_EQ(j["h"], 640);
    }
    Launch third = launch((dir / "save").string(), opt, {SDLK_F11});
    EXPECT_FALSE(third.fullscreen);
    Launch fourth = launch((dir / "save").string(), opt, {});
    EXPECT_FALSE(fourth.fullscreen) << "leaving fullscreen was not remembered";
    EXPECT_EQ(fourth.w, 960);
    EXPECT_EQ(fourth.h, 640);

    // A size on the command line wins for that run and leaves the remembered state alone.
    const std::string before = [&] {
        std::ifstream in(state);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    eng::BackendOptions given = opt;
    given.windowWidth = 800;
    given.windowHeight = 500;
    given.sizeGiven = true;
    Launch fifth = launch((dir / "save").string(), given, {});
    EXPECT_EQ(fifth.w, 800);
    EXPECT_EQ(fifth.h, 500);
    std::ifstream in(state);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    fs::remove_all(dir);
}

}  // namespace
