// kormath-bench: frame render against bare SDL blits, scene build, record save, start-up and the
// headless speed of game time. Runs the benchmarks, then prints a small table of figures and ratios.
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/sdl/render_backend.h"
#include "engine/system.h"
#include "game/shell.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Pictures for the busy scene, made at run time (the content pack is not needed for this part).

fs::path& tempRoot() {
    static fs::path root = [] {
        char tmpl[] = "/tmp/kormath-bench-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return fs::path(d ? d : "/tmp");
    }();
    return root;
}

void writePng(const fs::path& p, int w, int h, Uint8 r, Uint8 g, Uint8 b, bool translucentCorner) {
    fs::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8 a = (translucentCorner && x + y < (w + h) / 3) ? 0 : 255;
            Uint8 shade = static_cast<Uint8>((x * 7 + y * 3) & 0x3F);
            px[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(r ^ shade), g, static_cast<Uint8>(b ^ shade), a);
        }
    IMG_SavePNG(s, p.c_str());
    SDL_FreeSurface(s);
}

const fs::path& benchAssets() {
    static fs::path dir = [] {
        fs::path d = tempRoot() / "assets";
        writePng(d / "img/bg.png", 480, 320, 40, 80, 120, false);
        writePng(d / "img/bg@2x.png", 960, 640, 40, 80, 120, false);
        for (int i = 0; i < 8; ++i) {
            std::string n = "img/obj" + std::to_string(i);
            Uint8 r = static_cast<Uint8>(30 * i), g = static_cast<Uint8>(200 - 20 * i);
            writePng(d / (n + ".png"), 40, 40, r, g, 90, i % 2 == 1);
            writePng(d / (n + "@2x.png"), 80, 80, r, g, 90, i % 2 == 1);
        }
        return d;
    }();
    return dir;
}

// One drawing operation of the bare-SDL baseline.
struct BlitOp {
    SDL_Texture* tex = nullptr;  // nullptr: a filled rectangle
    SDL_FRect dst{};
    Uint8 alpha = 255;
    SDL_Color fill{};
};

// A headless engine with the busy scene: a full-screen background, 40 pictures, 10 labels and a
// few rectangles (a message band, a translucent veil, frames), as a view with its panel looks.
struct BusyScene {
    std::unique_ptr<eng::Backend> backend;
    std::unique_ptr<eng::Engine> engine;
    std::vector<BlitOp> ops;

    BusyScene() {
        backend = eng::makeHeadlessBackend(eng::BackendOptions{960, 640, "kormath"});
        eng::EngineConfig cfg;
        cfg.assetsDir = benchAssets().string();
        cfg.saveDir = (tempRoot() / "save-render").string();
        engine = std::make_unique<eng::Engine>(cfg, *backend);
        auto* rb = dynamic_cast<eng::sdl::RenderBackend*>(backend.get());
        eng::sdl::Renderer& r = *rb->renderer();
        const double k = r.scale();

        eng::Group& stage = engine->stage();
        auto view = stage.newGroup();
        view->newImageRect("img/bg.png", {0, 0, 480, 320});
        ops.push_back({r.image("img/bg.png").tex, {0, 0, 960, 640}, 255, {}});
        for (int i = 0; i < 40; ++i) {
            double x = 10 + (i % 10) * 46, y = 20 + (i / 10) * 60;
            std::string path = "img/obj" + std::to_string(i % 8) + ".png";
            auto img = view->newImageRect(path, {x, y, 40, 40});
            double a = (i % 5 == 0) ? 0.6 : 1.0;
            img->alpha = a;
            ops.push_back({r.image(path).tex,
                           {static_cast<float>(x * k), static_cast<float>(y * k), static_cast<float>(40 * k),
                            static_cast<float>(40 * k)},
                           static_cast<Uint8>(a * 255 + 0.5),
                           {}});
        }
        auto band = stage.newRect({0, 250, 480, 40}, eng::Color{0, 0, 0, 0.6});
        ops.push_back({nullptr,
                       {0, static_cast<float>(250 * k), 960, static_cast<float>(40 * k)},
                       255,
                       {0, 0, 0, 153}});
        auto veil = stage.newRect({300, 0, 180, 240}, eng::Color{1, 1, 1, 0.3});
        ops.push_back(
            {nullptr,
             {static_cast<float>(300 * k), 0, static_cast<float>(180 * k), static_cast<float>(240 * k)},
             255,
             {255, 255, 255, 77}});
        for (int i = 0; i < 4; ++i) {
            double x = 20 + i * 110;
            stage.newRect({x, 296, 100, 20}, eng::Color{0.2, 0.2, 0.2, 1});
            ops.push_back({nullptr,
                           {static_cast<float>(x * k), static_cast<float>(296 * k),
                            static_cast<float>(100 * k), static_cast<float>(20 * k)},
                           255,
                           {51, 51, 51, 255}});
        }
        static const char* texts[] = {"扉が開いた。",
                                      "鍵がかかっている。",
                                      "何か書いてある。",
                                      "壺の中に水が入った。",
                                      "取っ手が外れそうだ。",
                                      "小瓶",
                                      "ランプ",
                                      "はしご",
                                      "メニュー",
                                      "ここには何もない。"};
        for (int i = 0; i < 10; ++i) {
            double x = 10 + (i % 2) * 240, y = 255 + (i / 2) * 0.0 + (i % 5) * 8;
            auto t = stage.newText(texts[i], x, y, 220, 0, "", 14);
            int w = 0, h = 0;
            SDL_Texture* tex = r.textTextureFor(*t, &w, &h);
            ops.push_back({tex,
                           {static_cast<float>(x * k), static_cast<float>(y * k), static_cast<float>(w),
                            static_cast<float>(h)},
                           255,
                           {}});
        }
        backend->render();  // warm the caches
    }

    void bareFrame() {
        SDL_Renderer* sr = dynamic_cast<eng::sdl::RenderBackend*>(backend.get())->sdlRenderer();
        SDL_SetRenderDrawBlendMode(sr, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sr, 0, 0, 0, 255);
        SDL_RenderClear(sr);
        for (const BlitOp& op : ops) {
            if (op.tex) {
                SDL_SetTextureAlphaMod(op.tex, op.alpha);
                SDL_RenderCopyF(sr, op.tex, nullptr, &op.dst);
            } else {
                SDL_SetRenderDrawBlendMode(sr, op.fill.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sr, op.fill.r, op.fill.g, op.fill.b, op.fill.a);
                SDL_RenderFillRectF(sr, &op.dst);
            }
        }
        SDL_RenderPresent(sr);
    }
};

BusyScene& busy() {
    static BusyScene s;
    return s;
}

void BM_FrameRender(benchmark::State& st) {
    BusyScene& s = busy();
    for (auto _ : st) s.backend->render();
}
BENCHMARK(BM_FrameRender)->Name("frame/render")->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FrameBareSdl(benchmark::State& st) {
    BusyScene& s = busy();
    for (auto _ : st) s.bareFrame();
}
BENCHMARK(BM_FrameBareSdl)->Name("frame/bareSDL")->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ---------------------------------------------------------------------------------------------
// Scene build: the display objects of a typical view (background, hotspots, arrows, pictures by
// state, a label), created and removed again.

void BM_SceneBuild(benchmark::State& st) {
    BusyScene& s = busy();
    eng::Group& stage = s.engine->stage();
    for (auto _ : st) {
        auto view = stage.newGroup();
        view->newImageRect("img/bg.png", {0, 0, 480, 320});
        for (int i = 0; i < 12; ++i) {
            auto b = view->newButton("spot" + std::to_string(i), "img/sikaku.png", "img/sikaku.png",
                                     {10.0 + i * 35, 40.0 + (i % 3) * 50, 30, 30});
            b->onRelease = [](const eng::TouchEvent&) {};
        }
        for (int i = 0; i < 3; ++i) {
            auto a = view->newButton("arrow" + std::to_string(i), "img/obj1.png", "img/obj2.png",
                                     {i * 200.0, 280, 40, 40});
            a->alpha = 0.8;
        }
        for (int i = 0; i < 10; ++i) {
            auto img =
                view->newImageRect("img/obj" + std::to_string(i % 8) + ".png", {i * 45.0, 120, 40, 40});
            img->alpha = i % 2;
        }
        view->newText("何か書いてある。", 10, 260, 460, 0, "", 14);
        benchmark::DoNotOptimize(view.get());
        view->removeSelf();
        eng::emptyGraveyard();
    }
}
BENCHMARK(BM_SceneBuild)->Name("scene/build")->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Whole-record save: the stage record (about 2 KB of JSON) written atomically.

nlohmann::json sampleRecord() {
    nlohmann::json j;
    j["item"] = nlohmann::json::array();
    for (int i = 0; i < 35; ++i) j["item"].push_back(i % 3);
    for (int i = 0; i < 35; ++i) j["item_picked_up_from_view_" + std::to_string(i)] = i % 2;
    for (int i = 0; i < 27; ++i) j["stage_flag_of_the_view_" + std::to_string(i)] = i % 4;
    return j;
}

void BM_RecordSave(benchmark::State& st) {
    fs::path dir = tempRoot() / "save-bench";
    fs::create_directories(dir);
    std::string path = (dir / "kormathData").string();
    nlohmann::json rec = sampleRecord();
    for (auto _ : st) {
        std::string data = rec.dump();
        if (!eng::atomicWriteFile(path, data)) st.SkipWithError("the save failed");
    }
    st.counters["bytes"] = static_cast<double>(rec.dump().size());
}
BENCHMARK(BM_RecordSave)->Name("record/save")->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// The game: start-up to the first title frame, and game time per wall time headless.

std::string contentDir() {
    if (const char* e = std::getenv("KORMATH_ASSETS")) return e;
    return KORMATH_CONTENT_DIR;
}

struct Booted {
    std::unique_ptr<eng::Backend> backend;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<game::Shell> shell;
    int sounds = 0;
    bool reachedTitle = false;
    // The game first, then the engine, then the platform under them.
    void tearDown() {
        shell.reset();
        engine.reset();
        backend.reset();
    }
    ~Booted() { tearDown(); }
};

void bootToTitle(Booted& b, const std::string& saveDir, bool window = false) {
    b.backend = window ? eng::makeSdlBackend(eng::BackendOptions{960, 640, "kormath"})
                       : eng::makeHeadlessBackend(eng::BackendOptions{960, 640, "kormath"});
    if (!b.backend) return;
    eng::EngineConfig cfg;
    cfg.assetsDir = contentDir();
    cfg.saveDir = saveDir;
    b.engine = std::make_unique<eng::Engine>(cfg, *b.backend);
    b.shell = game::boot(*b.engine);
    for (int i = 0; i < 300 && b.engine->scenes().currentName() != "Opening"; ++i) b.engine->step();
    b.reachedTitle = b.engine->scenes().currentName() == "Opening";
    b.backend->render();
    b.sounds = b.engine->audio().loadedCount();
}

void BM_StartUp(benchmark::State& st) {
    int n = 0;
    bool title = true;
    double sounds = 0;
    for (auto _ : st) {
        std::string save = (tempRoot() / ("save-start-" + std::to_string(n++))).string();
        Booted b;
        bootToTitle(b, save);
        title = title && b.reachedTitle;
        sounds = b.sounds;
        st.PauseTiming();
        b.tearDown();  // tear-down is not start-up
        st.ResumeTiming();
    }
    st.counters["sounds"] = sounds;
    if (!title) st.SkipWithError("the title scene was not reached");
}
BENCHMARK(BM_StartUp)->Name("game/startup")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same with the window backend on SDL's dummy video and audio drivers: every sound is really
// decoded by SDL_mixer, as in play.
void BM_StartUpWindow(benchmark::State& st) {
    struct EnvOverride {
        std::string name, old;
        bool had;
        EnvOverride(const char* n, const char* v) : name(n) {
            const char* o = std::getenv(n);
            had = o != nullptr;
            if (o) old = o;
            setenv(n, v, 1);
        }
        ~EnvOverride() {
            if (had)
                setenv(name.c_str(), old.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    } video("SDL_VIDEODRIVER", "dummy"), audio("SDL_AUDIODRIVER", "dummy");
    int n = 0;
    bool ok = true;
    double sounds = 0;
    for (auto _ : st) {
        std::string save = (tempRoot() / ("save-window-" + std::to_string(n++))).string();
        Booted b;
        bootToTitle(b, save, true);
        ok = ok && b.backend && b.reachedTitle;
        sounds = b.sounds;
        st.PauseTiming();
        b.tearDown();
        st.ResumeTiming();
    }
    st.counters["sounds"] = sounds;
    if (!ok) st.SkipWithError("no window backend on the dummy drivers, or the title was not reached");
}
BENCHMARK(BM_StartUpWindow)
    ->Name("game/startupWindow")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_HeadlessSpeed(benchmark::State& st) {
    Booted b;
    bootToTitle(b, (tempRoot() / "save-speed").string());
    eng::Engine& e = *b.engine;
    // Into the room: the start button of the title.
    e.advance(2000);
    e.input().touch(eng::TouchPhase::Began, 55, 233);
    e.input().touch(eng::TouchPhase::Ended, 55, 233);
    eng::emptyGraveyard();
    double gameMs = 0, wallMs = 0;
    for (auto _ : st) {
        auto t0 = std::chrono::steady_clock::now();
        e.advance(10000);
        auto t1 = std::chrono::steady_clock::now();
        gameMs += 10000;
        wallMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    st.counters["speed"] = wallMs > 0 ? gameMs / wallMs : 0;
}
BENCHMARK(BM_HeadlessSpeed)
    ->Name("game/headlessSpeed")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6);

// ---------------------------------------------------------------------------------------------
// A long scripted session of the real game, replayed headless in its own process: game time over
// wall time, and the peak memory (RSS) of the process with frames rendered at 960 x 640. The
// baseline of each is the same binary running an empty session (start-up, title, quit).

struct SessionRun {
    double wallMs = 0;
    double gameMs = 0;
    long peakKb = 0;
    bool ok = false;
};

SessionRun runSession(const std::string& script, double gameMs) {
    SessionRun r;
    fs::path dir = tempRoot() / ("session-" + std::to_string(::getpid()) + "-" + std::to_string(gameMs));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    std::vector<std::string> args = {KORMATH_BINARY, "--headless", "--script", file.string(), "--save-dir",
                                     (dir / "save").string(), "--assets", KORMATH_CONTENT_DIR, "--window",
                                     "960x640"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    auto t0 = std::chrono::steady_clock::now();
    int rc = posix_spawn(&pid, KORMATH_BINARY, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    int status = 0;
    struct rusage ru {};
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.gameMs = gameMs;
    r.peakKb = ru.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// Plays the first view and its close-ups over and over (about 30 minutes of game time). With
// `shots`, a screenshot now and then makes every picture of the way really drawn at 960 x 640 (for
// the memory figure; the speed figure is taken without them, as a test replay would run).
std::pair<std::string, double> longSession(bool shots) {
    std::ostringstream s;
    double t = 0;
    auto line = [&](const std::string& l, double wait) {
        s << l << "\nwait " << wait << "\n";
        t += wait;
    };
    fs::path shot = tempRoot() / "session.png";
    line("# title", 2000);
    line("tap 55 233", 2800);
    const char* round[] = {"tap 95 230", "tap 180 130", "tap 180 130", "tap 25 237", "tap 390 197",
                           "tap 240 60", "tap 240 140", "tap 25 237",  "tap 25 237", "tap 237 175",
                           "tap 160 200", "tap 25 237", "tap 247 290", "tap 240 200", "tap 25 237",
                           "tap 27 292", "tap 100 296", "tap 100 296", "tap 27 292", "tap 452 92",
                           "tap 452 92"};
    for (int i = 0; t < 30 * 60 * 1000; ++i) {
        for (const char* l : round) line(l, 400);
        if (shots && i % 4 == 0) s << "screenshot " << shot.string() << "\n";
    }
    s << "quit\n";
    return {s.str(), t};
}

// The sessions run first thing in main(): a child's peak RSS also counts the memory its parent had
// when it was spawned, so they must start while this process is still small.
struct SessionFigures {
    SessionRun run, full, idle;
    bool measured = false;
};
SessionFigures& sessionFigures() {
    static SessionFigures f;
    return f;
}
void measureSessions() {
    auto& f = sessionFigures();
    auto [script, gameMs] = longSession(false);
    auto [drawn, drawnMs] = longSession(true);
    f.run = runSession(script, gameMs);
    f.full = runSession(drawn, drawnMs);
    f.idle = runSession("wait 2500\nscreenshot " + (tempRoot() / "idle.png").string() + "\nquit\n", 2500);
    f.measured = true;
}

void BM_SessionReplay(benchmark::State& st) {
    auto& f = sessionFigures();
    for (auto _ : st) {
        if (!f.measured) measureSessions();
    }
    const SessionRun &run = f.run, &full = f.full, &idle = f.idle;
    if (!run.ok || !full.ok || !idle.ok) {
        st.SkipWithError("the game did not finish the session");
        return;
    }
    st.counters["speed"] = run.gameMs / run.wallMs;
    st.counters["idleSpeed"] = idle.gameMs / idle.wallMs;
    st.counters["peakMB"] = full.peakKb / 1024.0;
    st.counters["idlePeakMB"] = idle.peakKb / 1024.0;
    st.counters["gameMinutes"] = run.gameMs / 60000.0;
}
BENCHMARK(BM_SessionReplay)->Name("game/sessionReplay")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---------------------------------------------------------------------------------------------
// Reporting: the usual console output, then the table of figures.

class TableReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        double ms = 0;  // real time per iteration
        std::map<std::string, double> counters;
        bool error = false;
    };
    std::map<std::string, Figure> figures;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            Figure f;
            f.error = r.error_occurred;
            double perIter =
                r.iterations > 0 ? r.real_accumulated_time / static_cast<double>(r.iterations) : 0;
            f.ms = perIter * 1000.0;
            for (const auto& [k, c] : r.counters) f.counters[k] = c.value;
            figures[r.run_name.function_name] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printTable(const TableReporter& rep) {
    auto get = [&](const std::string& n) -> const TableReporter::Figure* {
        auto it = rep.figures.find(n);
        return it == rep.figures.end() || it->second.error ? nullptr : &it->second;
    };
    std::printf("\n%-46s | %14s | %22s | %8s\n", "figure", "value", "baseline", "ratio");
    std::printf("%s\n", std::string(46 + 14 + 22 + 8 + 9, '-').c_str());
    auto row = [](const char* name, const std::string& v, const std::string& b, const std::string& r) {
        std::printf("%-46s | %14s | %22s | %8s\n", name, v.c_str(), b.c_str(), r.c_str());
    };
    auto num = [](double v, const char* unit) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f %s", v, unit);
        return std::string(buf);
    };
    auto ratio = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2fx", v);
        return std::string(buf);
    };
    const auto *fr = get("frame/render"), *fb = get("frame/bareSDL");
    if (fr && fb)
        row("frame render 960x640, software (<= 1.3x)", num(fr->ms, "ms"), num(fb->ms, "ms bare SDL"),
            ratio(fr->ms / fb->ms));
    else
        row("frame render 960x640, software", "n/a", "n/a", "n/a");
    if (const auto* s = get("scene/build"))
        row("scene build (typical view)", num(s->ms * 1000, "us"), "-", "-");
    if (const auto* s = get("record/save"))
        row("record save, atomic (~2 KB JSON)", num(s->ms * 1000, "us"), "-", "-");
    if (const auto* s = get("game/startup")) {
        char label[64];
        std::snprintf(label, sizeof label, "start-up to title frame, headless (%d sounds)",
                      static_cast<int>(s->counters.count("sounds") ? s->counters.at("sounds") : 0));
        row(label, num(s->ms, "ms"), "250 ms target", ratio(s->ms / 250.0));
    } else {
        row("start-up to title frame", "n/a", "250 ms target", "n/a");
    }
    if (const auto* s = get("game/startupWindow")) {
        char label[64];
        std::snprintf(label, sizeof label, "  same, window backend, sounds decoded (%d)",
                      static_cast<int>(s->counters.count("sounds") ? s->counters.at("sounds") : 0));
        row(label, num(s->ms, "ms"), "250 ms target", ratio(s->ms / 250.0));
    }
    if (const auto* s = get("game/headlessSpeed")) {
        double sp = s->counters.count("speed") ? s->counters.at("speed") : 0;
        row("headless speed (game ms per wall ms)", num(sp, "x"), "300x target", ratio(sp / 300.0));
    } else {
        row("headless speed (game ms per wall ms)", "n/a", "300x target", "n/a");
    }
    if (const auto* s = get("game/sessionReplay")) {
        auto c = [&](const char* k) { return s->counters.count(k) ? s->counters.at(k) : 0.0; };
        char label[80];
        std::snprintf(label, sizeof label, "replay of a %.0f-minute scripted session", c("gameMinutes"));
        row(label, num(c("speed"), "x"), num(c("idleSpeed"), "x empty session"), ratio(c("speed") / 300.0) + " of 300x");
        row("peak memory (RSS), full session at 960x640", num(c("peakMB"), "MB"),
            num(c("idlePeakMB"), "MB empty session"), ratio(c("peakMB") / std::max(c("idlePeakMB"), 1.0)));
    } else {
        row("replay of a scripted session", "n/a", "-", "n/a");
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool sessions = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--benchmark_filter=", 0) == 0 && a.find("session") == std::string::npos) sessions = false;
    }
    if (sessions) measureSessions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    printTable(rep);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(tempRoot(), ec);
    return 0;
}
