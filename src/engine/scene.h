#pragma once
// Named scenes with create / enter / exit / destroy, and the manager that moves between them.
//
// A move (gotoScene) runs, in order: exit of the current scene; create of the new scene (its view
// group is built inside the scene layer); the optional cross-fade (the new view fades in over the
// old one; touches on the scene layer are held back while it runs); enter of the new scene; then,
// when scenes are purged on change, destroy of the old scene and removal of its view. Going to a
// name that is not registered logs an error and stays where it is. A move asked for while another
// one runs (from inside create, exit or enter, or during a cross-fade) waits for it to finish.
// Going to a scene that is still kept (scenes not purged) shows it again without a new create.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/handle.h"

namespace eng {

class Engine;

using SceneParams = std::map<std::string, std::any>;

class Scene {
public:
    virtual ~Scene() = default;
    virtual void create(const SceneParams& params) { (void)params; }
    virtual void enter() {}
    virtual void exit() {}
    virtual void destroy() {}

    const std::string& sceneName() const { return name_; }
    Handle<Group> view() const { return view_; }
    Engine& engine() const { return *engine_; }

    // Wraps a callback so that it runs only while this scene still exists: for timers, tweens'
    // onComplete and alert answers that may arrive after the scene is gone.
    template <class F>
    auto guard(F fn) {
        return [w = life_.watch(), fn = std::move(fn)](auto&&... args) {
            if (!w.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }
    const LifeToken& lifeToken() const { return life_; }
    void markSink() {}

private:
    friend class SceneManager;
    std::string name_;
    Handle<Group> view_;
    Engine* engine_ = nullptr;
    LifeToken life_;
};

struct Transition {
    enum class Effect { None, CrossFade } effect = Effect::None;
    double time = 0;  // ms
};

class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    explicit SceneManager(Engine& e, Handle<Group> layer) : engine_(e), layer_(layer) {}

    void registerScene(const std::string& name, Factory f);
    bool isRegistered(const std::string& name) const;

    // Returns false (and logs) when the scene is unknown; the current scene stays.
    bool gotoScene(const std::string& name, Transition t = {}, SceneParams params = {});
    std::string currentName() const;
    // Name of the scene before the current one; "" for the first.
    std::string previousName() const { return previous_; }
    Scene* current() const;

    void setPurgeOnSceneChange(bool on) { purgeOnChange_ = on; }
    // Destroys the named scene if it is kept and not current.
    void removeScene(const std::string& name);
    bool transitionRunning() const { return transitionRunning_; }
    Handle<Group> layer() const { return layer_; }
    // Scenes alive now (the current one and those kept).
    std::vector<std::string> keptNames() const;

private:
    struct Move {
        std::string name;
        Transition t;
        SceneParams params;
    };
    void runPending();
    void startMove(Move m);
    void finishMove(const std::string& oldName);
    void retire(const std::string& name);  // destroy, remove the view, end the scene's life

    Engine& engine_;
    Handle<Group> layer_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> kept_;  // scenes alive (current + not purged)
    std::string current_, previous_;
    bool purgeOnChange_ = false;
    bool transitionRunning_ = false;
    bool busy_ = false;  // inside a move's create / exit / enter / destroy
    std::deque<Move> pending_;
    uint64_t moveGen_ = 0;
};

}  // namespace eng
