#pragma once
// The engine: one object that owns the stage, the clock, the scene manager and the services, and
// talks to one backend (window or headless). The game sees only this interface.
//
// Layers of the root, bottom to top: the stage (everything the game creates; objects created with
// no parent go on top of it), the native layer (web views, always above the stage, as native views
// are on phones), the alert layer.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/alert.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/system.h"
#include "engine/web.h"

namespace eng {

class Backend;

struct EngineConfig {
    double contentWidth = 480, contentHeight = 320;
    std::string assetsDir;  // root of img/, sound/, spriteSheet/, html/
    std::string saveDir;    // "" = default documents directory
    uint64_t seed = 1;
};

class Engine {
public:
    // Builds the layers and services and attaches the backend (backend.attach(*this)).
    Engine(EngineConfig cfg, Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return cfg_; }
    double contentWidth() const { return cfg_.contentWidth; }
    double contentHeight() const { return cfg_.contentHeight; }
    // Full path of an asset given by its relative path ("img/sikaku.png").
    std::string assetPath(const std::string& rel) const;

    Group& stage() { return *stage_; }
    Handle<Group> stageHandle() { return stage_->groupHandle(); }
    Group& nativeLayer() { return *native_; }
    Group& alertLayer() { return *alertLayer_; }
    // The whole tree (stage + native + alerts) for the renderer and the dump.
    Group& root() { return *root_; }

    Clock& clock() { return clock_; }
    double now() const { return clock_.now(); }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    Audio& audio() { return *audio_; }
    Alerts& alerts() { return *alerts_; }
    System& system() { return *system_; }
    Files& files() { return *files_; }
    Backend& backend() { return backend_; }

    // The scene manager's group, created as a child of the stage; the game restacks the stage's
    // permanent layers around it.
    Handle<Group> sceneLayer() const { return scenes_->layer(); }

    // Web views live in the native layer. The script driver finds the views it pokes by name: the
    // game names its advertising views "ad1".."ad3" (in webAdView order) and the bulletin board "bbs".
    Handle<WebView> newWebView(const std::string& name, Rect r);
    // The first existing web view with that name, or empty.
    Handle<WebView> findWebView(const std::string& name);

    // Raw input for the script driver (the same as input().touch / input().key): while an alert is
    // open it takes every touch. Removals made by listeners take effect after the event.
    void touch(TouchPhase phase, double x, double y);
    // A hardware key; returns true when a listener consumed it. An unconsumed "back" press quits.
    bool key(const KeyEvent& e);
    bool quitRequested() const;

    // One frame: clock (timers, tweens), sprite animations, then the graveyard.
    void step();
    // Runs frames until `ms` of game time have passed (rounded up to whole frames).
    void advance(double ms);
    // The earliest game time at which a frame has work to do (a timer, a tween, a playing sprite);
    // infinity when nothing is pending. A real-time loop may sleep until then.
    double nextWake();
    // On the desktop the back key (Escape) answers an open alert with its last button, as a
    // phone's back key dismisses a dialog. Off by default (the phone behaviour).
    void setBackAnswersAlerts(bool on) { backAnswersAlerts_ = on; }

    // The state as JSON: time, scene, previousScene, alert (null or {title, message, buttons}),
    // sounds ({time, channel, file, loops} since the previous dump), stopped, opened (both since the
    // previous dump), webViews ({name, url, x, y, w, h, visible}), objects (every shown object in
    // drawing order, groups left out: {kind, image, text, x, y, w, h, alpha, name}, content-space
    // bounds, alpha as seen = multiplied along the parents; sprites add sequence and frame).
    // The game's keys get neutral defaults (record null, selectedItem 0, panel {exists false, open
    // false, held []}, viewerItem 0, message / itemText {text "", alpha 0}, isSE / isBGM "on",
    // adScene ""); the game's dump extension, called last, overwrites them. Numbers are rounded
    // to 1/1000.
    nlohmann::json dump();
    void setDumpExtension(std::function<void(nlohmann::json&)> f) { dumpExt_ = std::move(f); }
    // Whether sounds, stops and opened URLs are kept for the next dump (on by default). The window
    // build, which never dumps, turns it off so that they do not pile up over a long session.
    void setRecording(bool on) {
        audio_->setRecording(on);
        system_->setRecording(on);
    }

    // Warns once per distinct message (missing pictures and the like).
    void warnOnce(const std::string& message);

private:
    EngineConfig cfg_;
    Backend& backend_;
    std::unique_ptr<Group> root_;
    Group* stage_ = nullptr;
    Group* native_ = nullptr;
    Group* alertLayer_ = nullptr;
    Clock clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<System> system_;
    std::unique_ptr<Files> files_;
    std::function<void(nlohmann::json&)> dumpExt_;
    std::vector<std::string> warned_;
    bool backAnswersAlerts_ = false;
};

// Logging to standard error ("kormath: ...").
void logError(const std::string& msg);
void logWarn(const std::string& msg);

}  // namespace eng
