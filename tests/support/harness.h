#pragma once
// An in-process headless game for tests.
//
//   test::Harness h;                       // fresh save dir, content pack of the build, seed 1, booted
//   auto d = h.run("wait 1000\ntap 240 160\nwait 500\ndump");
//   EXPECT_EQ(d["scene"], "Opening");
//   auto rec = h.readSave("kormathData");  // parsed JSON of a save record, or nullopt
//
// Preparing saves before start-up:
//   test::Harness h(test::HarnessOptions().noBoot());
//   h.writeSave("kormathData", json{...});   // or writeSaveText("kormathData", "{broken")
//   h.boot();
//
// `run` accepts the same commands as `kormath --headless --script` (tap, down, move, up, cancel,
// wait, alert, key, webrequest, dump, screenshot, quit), one per line. A wrong line throws
// std::runtime_error("script line N: ..."), which fails the test with that message. It returns the
// last `dump` of the lines, or a dump taken after them when they had none. Every dump reports the
// sounds, stops and opened URLs since the previous dump.
//
// The engine is built on the headless backend (no window, no audio); nothing is shared between
// harnesses, so tests may make several.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/script.h"

namespace game {
struct Shell;
}

namespace test {

struct HarnessOptions {
    std::string saveDir{};     // "" = a fresh temporary directory, removed afterwards
    bool keepSaveDir = false;  // keep the temporary directory (also: env KORMATH_KEEP_SAVES=1)
    std::string contentDir{};  // "" = the content pack of the build
    uint64_t seed = 1;
    bool boot = true;  // false: engine only; call boot() later (after writing saves)
    int windowWidth = 960, windowHeight = 640;

    // Chainable setters (designated initializers trip -Wmissing-field-initializers):
    //   test::Harness h(test::HarnessOptions().noBoot().withSeed(7));
    HarnessOptions& noBoot() {
        boot = false;
        return *this;
    }
    HarnessOptions& withSeed(uint64_t s) {
        seed = s;
        return *this;
    }
    HarnessOptions& withSaveDir(std::string d) {
        saveDir = std::move(d);
        return *this;
    }
    HarnessOptions& withContent(std::string d) {
        contentDir = std::move(d);
        return *this;
    }
    HarnessOptions& withWindow(int w, int h) {
        windowWidth = w;
        windowHeight = h;
        return *this;
    }
    HarnessOptions& keep() {
        keepSaveDir = true;
        return *this;
    }
};

class Harness {
public:
    explicit Harness(HarnessOptions opt = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs the game's start-up (game::boot). Once only.
    void boot();
    bool booted() const { return shell_ != nullptr; }

    // Runs script lines; see above.
    nlohmann::json run(const std::string& lines);
    nlohmann::json dump();
    // Runs script lines like `run` but takes no dump afterwards (for long, fast runs).
    void exec(const std::string& lines);
    // True once the game asked to quit (or a `quit` line ran); later lines are then ignored.
    bool ended() const { return ended_; }

    // Shorthands for run("tap X Y"), run("wait MS").
    void tap(double x, double y);
    void tapCenter(const eng::Rect& r) { tap(r.x + r.w / 2, r.y + r.h / 2); }
    // Taps the centre of a dumped object ({"x","y","w","h"}).
    void tapCenter(const nlohmann::json& object);
    void wait(double ms);

    std::string saveDir() const { return saveDir_; }
    std::string savePath(const std::string& name) const { return saveDir_ + "/" + name; }
    // The save record parsed, or nullopt when missing or not JSON.
    std::optional<nlohmann::json> readSave(const std::string& name) const;
    std::optional<std::string> readSaveText(const std::string& name) const;
    void writeSave(const std::string& name, const nlohmann::json& j);
    void writeSaveText(const std::string& name, const std::string& raw);
    // Names of the files in the save directory, sorted.
    std::vector<std::string> saveFiles() const;

    eng::Engine& engine() { return *engine_; }
    eng::Backend& backend() { return *backend_; }
    game::Shell& shell();

    // Dump helpers.
    // Objects of a dump whose image path ends with `suffix` (e.g. "main_a.jpg"), in drawing order.
    static std::vector<nlohmann::json> objectsWithImage(const nlohmann::json& dump,
                                                        const std::string& suffix);
    // Objects whose text contains `part`.
    static std::vector<nlohmann::json> objectsWithText(const nlohmann::json& dump, const std::string& part);
    static bool hasImage(const nlohmann::json& dump, const std::string& suffix) {
        return !objectsWithImage(dump, suffix).empty();
    }
    // Sounds of a dump whose file ends with `suffix`.
    static std::vector<nlohmann::json> soundsOf(const nlohmann::json& dump, const std::string& suffix);

private:
    // Runs the lines; the last `dump` among them, if any.
    std::optional<nlohmann::json> execLines(const std::string& lines);
    HarnessOptions opt_;
    std::string saveDir_;
    bool ownsSaveDir_ = false;
    std::unique_ptr<eng::Backend> backend_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<game::Shell> shell_;
    std::unique_ptr<eng::ScriptRunner> runner_;
    long lineNo_ = 0;
    bool ended_ = false;
};

// A fresh empty temporary directory (mkdtemp); the caller removes it.
std::string makeTempDir(const std::string& prefix = "kormath-test-");

}  // namespace test
