// kormath-bench: figures of the real paths of the game, each against a baseline measured in the
// same run, printed as a table at the end.
//
//   frame render     real scenes (title; view A with the panel open; a close-up with the item
//                    viewer open) at 960x640, 1280x800 and 1920x1080, against bare SDL making the
//                    very texture copies the renderer made for that frame
//   idle cost        CPU time per wall second of the window build on the title and in view A, on
//                    SDL's dummy video driver and under Xvfb when it is installed, against a bare
//                    SDL loop presenting one picture at 30 fps
//   memory           peak RSS of the headless walkthrough with a screenshot after every tap; the
//                    window build's peak RSS against a bare SDL window showing one 960x640 picture
//   start-up         to the first title frame, and until every sound is decoded, against loading
//                    the same files with bare SDL_image and SDL_mixer calls
//   replay           game ms per wall ms of the walkthrough headless, without drawing and with a
//                    screenshot after every tap
//
// Measurements that need a process of their own (idle, memory) run the bench binary again in a
// child mode ("--child ..."), first thing, while this process is still small.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "engine/script.h"
#include "engine/sdl/render_backend.h"
#include "game/data/initSaveDataT.h"
#include "game/record.h"
#include "game/shell.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string selfPath;

fs::path& tempRoot() {
    static fs::path root = [] {
        char tmpl[] = "/tmp/kormath-bench-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return fs::path(d ? d : "/tmp");
    }();
    return root;
}

std::string contentDir() {
    if (const char* e = std::getenv("KORMATH_ASSETS")) return e;
    return KORMATH_CONTENT_DIR;
}

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double cpuMs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

// ---------------------------------------------------------------------------------------------
// A game in one of the benchmark's places.

enum class Place { Title, ViewPanel, CloseUpViewer };
const char* placeName(Place p) {
    switch (p) {
        case Place::Title:
            return "title";
        case Place::ViewPanel:
            return "view A, panel open";
        case Place::CloseUpViewer:
            return "close-up, viewer open";
    }
    return "?";
}

// A save with one item held, so that the viewer has something to show; the title then continues.
void prepareSave(const fs::path& dir) {
    fs::create_directories(dir);
    nlohmann::json rec = game::initialKormathData();
    rec["game_start"] = 1;
    game::setItemValue(rec, 1, 1);
    std::ofstream(dir / "isFirstAccess") << "{}";
    std::ofstream(dir / "gameSelect") << game::initialGameSelect().dump();
    std::ofstream(dir / "kormathData") << rec.dump();
}

// The script lines that lead from start-up to the place.
std::string scriptTo(Place p) {
    std::string s = "wait 3000\n";
    if (p == Place::Title) return s;
    s += "tap 160 233\nwait 3000\n";  // continue: view A
    if (p == Place::ViewPanel) return s + "tap 27 292\nwait 700\n";
    // The jar's close-up, the panel, and the held item shown large (select, then view).
    return s +
           "tap 390 200\nwait 1500\ntap 27 292\nwait 700\ntap 37.5 299\nwait 400\ntap 37.5 299\nwait 1000\n";
}

struct Game {
    std::unique_ptr<eng::Backend> backend;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<game::Shell> shell;
    std::unique_ptr<eng::ScriptRunner> runner;
    ~Game() {
        runner.reset();
        shell.reset();
        engine.reset();
        backend.reset();
    }
    bool start(bool window, int w, int h, const fs::path& saveDir) {
        eng::BackendOptions opt;
        opt.windowWidth = w;
        opt.windowHeight = h;
        opt.sizeGiven = true;
        backend = window ? eng::makeSdlBackend(opt) : eng::makeHeadlessBackend(opt);
        if (!backend) return false;
        eng::EngineConfig cfg;
        cfg.assetsDir = contentDir();
        cfg.saveDir = saveDir.string();
        engine = std::make_unique<eng::Engine>(cfg, *backend);
        shell = game::boot(*engine);
        runner = std::make_unique<eng::ScriptRunner>(*engine, *backend, nullptr);
        return true;
    }
    void run(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string l; std::getline(in, l);) runner->execute(l);
    }
    eng::sdl::RenderBackend& rb() { return dynamic_cast<eng::sdl::RenderBackend&>(*backend); }
};

// ---------------------------------------------------------------------------------------------
// Frame render.

struct FrameRig {
    Game game;
    std::vector<eng::sdl::DrawOp> ops;
    bool ok = false;
    std::string where;

    FrameRig(Place p, int w, int h) {
        static int n = 0;
        fs::path save = tempRoot() / ("frame-" + std::to_string(n++));
        prepareSave(save);
        if (!game.start(false, w, h, save)) return;
        game.run(scriptTo(p));
        where = game.engine->scenes().currentName();
        game.backend->render();  // warm the caches
        game.rb().renderer()->setRecorder(&ops);
        game.backend->render();
        game.rb().renderer()->setRecorder(nullptr);
        ok = !ops.empty();
    }

    // The same frame with nothing but the SDL calls the renderer made.
    void bareFrame() {
        SDL_Renderer* r = game.rb().sdlRenderer();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        for (const auto& op : ops) {
            switch (op.kind) {
                case eng::sdl::DrawOp::Copy:
                    SDL_SetTextureAlphaMod(op.tex, op.alpha);
                    SDL_RenderCopyF(r, op.tex, op.hasSrc ? &op.src : nullptr, &op.dst);
                    break;
                case eng::sdl::DrawOp::CopyEx:
                    SDL_SetTextureAlphaMod(op.tex, op.alpha);
                    SDL_RenderCopyExF(r, op.tex, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle, &op.centre,
                                      op.flip);
                    break;
                case eng::sdl::DrawOp::Fill:
                    SDL_SetRenderDrawBlendMode(r, op.blend);
                    SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
                    SDL_RenderFillRectF(r, &op.dst);
                    break;
                case eng::sdl::DrawOp::Geometry:
                    SDL_RenderGeometry(r, nullptr, op.vertices.data(), 4, idx, 6);
                    break;
            }
        }
        SDL_RenderPresent(r);
    }
};

struct FrameCase {
    Place place;
    int w, h;
};
const FrameCase kFrameCases[] = {
    {Place::Title, 960, 640},   {Place::ViewPanel, 960, 640},   {Place::CloseUpViewer, 960, 640},
    {Place::Title, 1280, 800},  {Place::ViewPanel, 1280, 800},  {Place::CloseUpViewer, 1280, 800},
    {Place::Title, 1920, 1080}, {Place::ViewPanel, 1920, 1080}, {Place::CloseUpViewer, 1920, 1080},
};

FrameRig& rig(int i) {
    static std::map<int, std::unique_ptr<FrameRig>> rigs;
    auto& r = rigs[i];
    if (!r) r = std::make_unique<FrameRig>(kFrameCases[i].place, kFrameCases[i].w, kFrameCases[i].h);
    return *r;
}

void BM_Frame(benchmark::State& st) {
    FrameRig& r = rig(static_cast<int>(st.range(0)));
    if (!r.ok) {
        st.SkipWithError("the scene could not be reached");
        for (auto _ : st) {
        }
        return;
    }
    // The game's frame and the bare one in turns, each timed in this thread's CPU time, so that
    // both see the same machine (a busy one shifts wall and CPU figures from second to second).
    auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    double game = 0, bare = 0;
    long n = 0;
    for (auto _ : st) {
        const double t0 = threadMs();
        r.game.backend->render();
        const double t1 = threadMs();
        r.bareFrame();
        game += t1 - t0;
        bare += threadMs() - t1;
        ++n;
    }
    st.counters["ops"] = static_cast<double>(r.ops.size());
    st.counters["gameMs"] = n ? game / n : 0;
    st.counters["bareMs"] = n ? bare / n : 0;
}
BENCHMARK(BM_Frame)->Name("frame")->DenseRange(0, 8, 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// ---------------------------------------------------------------------------------------------
// Child processes: idle cost and peak memory of the window build and of a bare SDL window.

struct ChildResult {
    bool ok = false;
    double cpuPerWallSec = 0;  // ms of CPU per s of wall time, as the child measured it
    double peakMB = 0;
    double wallMs = 0;
    double gameMs = 0;
};

// Runs argv with extra environment; the child prints "cpu <ms per s>" on its standard output.
ChildResult runChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     bool quiet = true) {
    ChildResult r;
    fs::path out = tempRoot() / ("child-" + std::to_string(nowMs()) + ".out");
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    for (const auto& e : env) envs.push_back(e);
    std::vector<char*> envp, argv;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (quiet) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const double t0 = nowMs();
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    r.wallMs = nowMs() - t0;
    r.peakMB = ru.ru_maxrss / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(out);
    std::string word;
    double v = 0;
    while (in >> word >> v)
        if (word == "cpu") r.cpuPerWallSec = v;
    return r;
}

constexpr double kIdleSeconds = 4;

// Child: the game in a window, brought to the place, then left idle; CPU per wall second of the
// idle part (after the sounds are decoded and the scene has settled).
int childGameIdle(Place p) {
    fs::path save = tempRoot() / ("idle-" + std::to_string(::getpid()));
    prepareSave(save);
    Game g;
    if (!g.start(true, 960, 640, save)) return 1;
    g.engine->setRecording(false);
    g.backend->finishLoading();
    // To the place in game time, as fast as it goes, then a few seconds of real-time loop to
    // settle, then the measured seconds.
    g.run(scriptTo(p));
    auto runFor = [&](double ms) {
        g.engine->clock().after(ms, [&] { g.engine->system().quit(); });
        eng::runWindowLoop(*g.engine, *g.backend);
    };
    // The loop ends when the game asks to quit; a quit request is final, so the settling and the
    // measured part are one loop, with the CPU time read by a timer in between.
    double cpu0 = 0, wall0 = 0;
    g.engine->clock().after(1500, [&] {
        cpu0 = cpuMs();
        wall0 = nowMs();
    });
    runFor(1500 + kIdleSeconds * 1000);
    const double cpu = cpuMs() - cpu0, wall = nowMs() - wall0;
    std::printf("cpu %.3f\n", wall > 0 ? cpu / wall * 1000.0 : 0);
    return 0;
}

// Child: a bare SDL window with the same renderer, one 960x640 picture presented at 30 fps.
int childBareIdle() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_Surface* s = IMG_Load((contentDir() + "/img/title_back_101@2x.jpg").c_str());
    if (!s) return 1;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    const double frame = 1000.0 / 30.0;
    auto loop = [&](double ms) {
        const double end = nowMs() + ms;
        double next = nowMs();
        while (nowMs() < end) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
            }
            SDL_RenderClear(r);
            SDL_RenderCopy(r, t, nullptr, nullptr);
            SDL_RenderPresent(r);
            next += frame;
            const double wait = next - nowMs();
            if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
        }
    };
    loop(1500);
    const double cpu0 = cpuMs(), wall0 = nowMs();
    loop(kIdleSeconds * 1000);
    const double cpu = cpuMs() - cpu0, wall = nowMs() - wall0;
    std::printf("cpu %.3f\n", cpu / wall * 1000.0);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The walkthrough: view A and its close-ups, round after round. The rooms beyond view A are not in
// the game yet, so this is the whole of what can be walked.

std::pair<std::string, double> walkthrough(bool shots) {
    std::ostringstream s;
    double t = 0;
    fs::path shot = tempRoot() / "walk.png";
    auto line = [&](const std::string& l, double wait) {
        s << l << "\n";
        if (shots && l.rfind("tap", 0) == 0) s << "screenshot " << shot.string() << "\n";
        s << "wait " << wait << "\n";
        t += wait;
    };
    line("# title", 2000);
    line("tap 55 233", 2800);
    const char* round[] = {"tap 95 230",  "tap 180 130", "tap 180 130", "tap 25 237",  "tap 390 197",
                           "tap 240 60",  "tap 240 140", "tap 25 237",  "tap 25 237",  "tap 237 175",
                           "tap 160 200", "tap 25 237",  "tap 247 290", "tap 240 200", "tap 25 237",
                           "tap 27 292",  "tap 100 296", "tap 100 296", "tap 27 292",  "tap 452 92",
                           "tap 452 92"};
    // Without drawing, about 30 minutes of play; with a screenshot after every tap, ten rounds
    // (every scene of the walk drawn many times over).
    for (int i = 0; shots ? i < 10 : t < 30 * 60 * 1000; ++i)
        for (const char* l : round) line(l, 400);
    s << "quit\n";
    return {s.str(), t};
}

ChildResult runWalk(bool shots) {
    auto [script, gameMs] = walkthrough(shots);
    fs::path dir = tempRoot() / (shots ? "walk-shots" : "walk");
    fs::create_directories(dir / "save");
    std::ofstream(dir / "script.txt") << script;
    ChildResult r =
        runChild({KORMATH_BINARY, "--headless", "--script", (dir / "script.txt").string(), "--save-dir",
                  (dir / "save").string(), "--assets", contentDir(), "--window", "960x640"},
                 {});
    r.gameMs = gameMs;
    return r;
}

// An Xvfb server for the idle figures under X, when it is installed.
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
        std::string num;
        char c;
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') num += c;
        ::close(fds[0]);
        if (!num.empty()) display_ = ":" + num;
        ::usleep(300 * 1000);  // a fresh server may refuse its very first clients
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

struct ProcessFigures {
    struct Idle {
        std::string driver;
        ChildResult title, view, bare, silent;
    };
    std::vector<Idle> idle;
    std::string noXvfb;
    ChildResult walk, walkShots;
};
ProcessFigures processFigures;

void measureProcesses() {
    auto& f = processFigures;
    f.walk = runWalk(false);
    f.walkShots = runWalk(true);
    fs::path cfg = tempRoot() / "config";
    auto idleSet = [&](const std::string& driver, std::vector<std::string> env) {
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("XDG_CONFIG_HOME=" + cfg.string());
        ProcessFigures::Idle i;
        i.driver = driver;
        i.title = runChild({selfPath, "--child", "idle-title"}, env);
        i.view = runChild({selfPath, "--child", "idle-view"}, env);
        i.bare = runChild({selfPath, "--child", "bare-idle"}, env);
        // The same view with no audio device: what is left without SDL_mixer's mixing thread.
        std::replace(env.begin(), env.end(), std::string("SDL_AUDIODRIVER=dummy"),
                     std::string("SDL_AUDIODRIVER=none"));
        i.silent = runChild({selfPath, "--child", "idle-view"}, env);
        f.idle.push_back(i);
    };
    idleSet("dummy", {"SDL_VIDEODRIVER=dummy"});
    if (std::system("command -v Xvfb >/dev/null 2>&1") == 0) {
        Xvfb x;
        if (!x.display().empty())
            idleSet("Xvfb", {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display()});
        else
            f.noXvfb = "Xvfb did not start";
    } else {
        f.noXvfb = "Xvfb is not installed";
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up: to the first title frame (headless), and until every sound is decoded (window build
// on the dummy drivers); baselines load the same files with bare SDL_image / SDL_mixer calls.

struct StartUp {
    double titleMs = 0, titleBareMs = 0;
    double soundsMs = 0, soundsBareMs = 0;
    int pictures = 0, sounds = 0;
    bool ok = false, soundsOk = false;
};

std::vector<std::string> titlePictures(Game& g) {
    std::vector<std::string> out;
    nlohmann::json d = g.engine->dump();
    const bool hi = g.rb().renderer()->useHiRes();
    for (const auto& o : d["objects"]) {
        if (!o["image"].is_string()) continue;
        std::string p = o["image"].get<std::string>();
        std::string full = g.engine->assetPath(hi ? eng::sdl::hiResPath(p) : p);
        if (!fs::exists(full)) full = g.engine->assetPath(p);
        if (fs::exists(full) && std::find(out.begin(), out.end(), full) == out.end()) out.push_back(full);
    }
    return out;
}

std::vector<std::string> soundFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(contentDir()) / "sound"))
        if (e.is_regular_file()) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

StartUp measureStartUp() {
    StartUp s;
    constexpr int kRuns = 5;
    std::vector<std::string> pics;
    double best = 1e18;
    for (int i = 0; i < kRuns; ++i) {
        fs::path save = tempRoot() / ("start-" + std::to_string(i));
        const double t0 = nowMs();
        Game g;
        if (!g.start(false, 960, 640, save)) return s;
        for (int k = 0; k < 300 && g.engine->scenes().currentName() != "Opening"; ++k) g.engine->step();
        g.backend->render();
        best = std::min(best, nowMs() - t0);
        s.ok = g.engine->scenes().currentName() == "Opening";
        if (i == 0) pics = titlePictures(g);
    }
    s.titleMs = best;
    s.pictures = static_cast<int>(pics.size());
    best = 1e18;
    for (int i = 0; i < kRuns; ++i) {
        const double t0 = nowMs();
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
        for (const auto& p : pics) {
            if (SDL_Surface* im = IMG_Load(p.c_str())) {
                SDL_Texture* t = SDL_CreateTextureFromSurface(r, im);
                SDL_FreeSurface(im);
                SDL_RenderCopy(r, t, nullptr, nullptr);
                SDL_DestroyTexture(t);
            }
        }
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surf);
        best = std::min(best, nowMs() - t0);
    }
    s.titleBareMs = best;

    // Every sound decoded: the window build on the dummy drivers, which decodes as in play.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", (tempRoot() / "config").c_str(), 1);
    best = 1e18;
    for (int i = 0; i < 3; ++i) {
        fs::path save = tempRoot() / ("start-window-" + std::to_string(i));
        const double t0 = nowMs();
        Game g;
        if (!g.start(true, 960, 640, save)) break;
        g.backend->finishLoading();
        best = std::min(best, nowMs() - t0);
        s.sounds = g.engine->audio().loadedCount();
        s.soundsOk = true;
    }
    s.soundsMs = best;
    const auto files = soundFiles();
    best = 1e18;
    if (SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        Mix_Init(MIX_INIT_MP3);
        for (int i = 0; i < 3; ++i) {
            const double t0 = nowMs();
            std::vector<Mix_Chunk*> chunks;
            for (const auto& f : files) chunks.push_back(Mix_LoadWAV(f.c_str()));
            best = std::min(best, nowMs() - t0);
            for (Mix_Chunk* c : chunks)
                if (c) Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The game has loaded the title's pictures too by then.
    s.soundsBareMs = best + s.titleBareMs;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Reporting.

class TableReporter : public benchmark::ConsoleReporter {
public:
    // The counters of each run by name and arguments ("frame/3").
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
            auto& c = counters[r.run_name.function_name + "/" + r.run_name.args];
            for (const auto& [k, v] : r.counters) c[k] = v.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

void row(const std::string& name, const std::string& v, const std::string& b, const std::string& r,
         const std::string& target) {
    std::printf("%-52s | %14s | %20s | %7s | %s\n", name.c_str(), v.c_str(), b.c_str(), r.c_str(),
                target.c_str());
}

void printTable(const TableReporter& rep, const StartUp& su) {
    std::printf("\nkormath-bench on %u cores\n", std::thread::hardware_concurrency());
    std::printf("%-52s | %14s | %20s | %7s | %s\n", "figure", "value", "baseline", "ratio", "target");
    std::printf("%s\n", std::string(120, '-').c_str());
    for (int i = 0; i < 9; ++i) {
        const auto& c = kFrameCases[i];
        auto it = rep.counters.find("frame/" + std::to_string(i));
        std::string name = std::string("frame ") + placeName(c.place) + " " + std::to_string(c.w) + "x" +
                           std::to_string(c.h) + (c.w == 960 ? " (1:1)" : " (scaled)");
        auto value = [&](const char* k) {
            auto v = it->second.find(k);
            return v == it->second.end() ? 0.0 : v->second;
        };
        if (it == rep.counters.end() || !(value("bareMs") > 0)) {
            row(name, "n/a", "n/a", "n/a", "<= 1.2x");
            continue;
        }
        const double a = value("gameMs"), b = value("bareMs");
        row(name, fmt("%.3f ms CPU", a), fmt("%.3f ms bare", b), fmt("%.2fx", a / b), "<= 1.2x");
    }
    for (const auto& i : processFigures.idle) {
        auto idleRow = [&](const char* what, const ChildResult& g) {
            std::string name = std::string("idle CPU, ") + what + ", " + i.driver;
            if (!g.ok || !i.bare.ok) return row(name, "n/a", "n/a", "n/a", "<= 0.05x");
            row(name, fmt("%.2f ms/s", g.cpuPerWallSec), fmt("%.1f ms/s bare", i.bare.cpuPerWallSec),
                fmt("%.3fx", g.cpuPerWallSec / i.bare.cpuPerWallSec), "<= 0.05x");
        };
        idleRow("title", i.title);
        idleRow("view A", i.view);
        idleRow("view A, no audio device", i.silent);
        if (i.view.ok && i.bare.ok)
            row("peak RSS, window build (view A), " + i.driver, fmt("%.1f MB", i.view.peakMB),
                fmt("%.1f MB bare", i.bare.peakMB), fmt("%.2fx", i.view.peakMB / i.bare.peakMB), "<= 1.5x");
    }
    if (!processFigures.noXvfb.empty())
        std::printf("(no idle figures under X: %s)\n", processFigures.noXvfb.c_str());
    const auto& w = processFigures.walkShots;
    if (w.ok)
        row("peak RSS, headless walkthrough, screenshot per tap", fmt("%.1f MB", w.peakMB), "-", "-", "-");
    if (su.ok)
        row("start-up to the first title frame (headless)", fmt("%.1f ms", su.titleMs),
            fmt("%.1f ms bare", su.titleBareMs), fmt("%.2fx", su.titleMs / su.titleBareMs),
            fmt("%.0f pictures", su.pictures));
    if (su.soundsOk && su.soundsBareMs < 1e17)
        row("start-up until all " + std::to_string(su.sounds) + " sounds are decoded",
            fmt("%.1f ms", su.soundsMs), fmt("%.1f ms bare", su.soundsBareMs),
            fmt("%.2fx", su.soundsMs / su.soundsBareMs), "bare: pictures + sounds");
    const auto& r = processFigures.walk;
    if (r.ok && w.ok) {
        row("replay, walkthrough headless, no drawing", fmt("%.0f x", r.gameMs / r.wallMs), "-", "-",
            fmt("%.0f game min", r.gameMs / 60000));
        row("replay, walkthrough headless, screenshot per tap", fmt("%.0f x", w.gameMs / w.wallMs),
            fmt("%.0f x undrawn", r.gameMs / r.wallMs),
            fmt("%.2fx", (w.gameMs / w.wallMs) / (r.gameMs / r.wallMs)), "-");
    }
}

}  // namespace

int main(int argc, char** argv) {
    selfPath = fs::canonical("/proc/self/exe").string();
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const std::string mode = argv[2];
        int rc = 2;
        if (mode == "idle-title") rc = childGameIdle(Place::Title);
        if (mode == "idle-view") rc = childGameIdle(Place::ViewPanel);
        if (mode == "bare-idle") rc = childBareIdle();
        std::error_code ec;
        fs::remove_all(tempRoot(), ec);
        return rc;
    }
    bool processes = true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_filter=", 0) == 0) processes = false;
    if (processes) measureProcesses();  // while this process is still small
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    StartUp su;
    if (processes) su = measureStartUp();
    printTable(rep, su);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(tempRoot(), ec);
    return 0;
}
