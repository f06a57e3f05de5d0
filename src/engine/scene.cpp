/*
 * Keeps named scenes alive in a map and moves between them one move at a time. gotoScene queues a
 * move, runPending takes moves from the queue while none is running, startMove leaves the old
 * scene and prepares the new one, and finishMove enters it and then retires or hides the others.
 * With a cross-fade, finishMove runs from a timer, so busy_ and transitionRunning_ together say
 * whether a move is still under way.
 */
#include "engine/scene.h"

#include "engine/engine.h"

namespace eng {

namespace {
// A scene handler that throws must not leave the manager thinking a move is still running (every
// later move would wait for ever).
struct BusyReset {
    // References to the manager's own flags. `done` is set on the paths that leave the flags as
    // they should stay; other exits, by return or by exception, clear both.
    bool& busy;
    bool& fading;
    bool done = false;
    ~BusyReset() {
        if (!done) busy = fading = false;
    }
};
}  // namespace

void SceneManager::registerScene(const std::string& name, Factory f) { factories_[name] = std::move(f); }

bool SceneManager::isRegistered(const std::string& name) const { return factories_.count(name) != 0; }

std::string SceneManager::currentName() const { return current_; }

Scene* SceneManager::current() const {
    auto it = kept_.find(current_);
    return it == kept_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SceneManager::keptNames() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : kept_) out.push_back(n);
    return out;
}

bool SceneManager::gotoScene(const std::string& name, Transition t, SceneParams params) {
    if (!isRegistered(name)) {
        logError("there is no scene named \"" + name + "\"; staying in \"" + current_ + "\"");
        return false;
    }
    pending_.push_back({name, t, std::move(params)});
    if (!busy_ && !transitionRunning_) runPending();
    return true;
}

void SceneManager::runPending() {
    // The flags are tested again on each round because startMove may begin a cross-fade; the rest
    // of the queue then waits for the fade's timer.
    while (!pending_.empty() && !busy_ && !transitionRunning_) {
        Move m = std::move(pending_.front());
        pending_.pop_front();
        startMove(std::move(m));
    }
}

void SceneManager::startMove(Move m) {
    busy_ = true;
    BusyReset reset{busy_, transitionRunning_};
    std::string oldName = current_;
    if (Scene* old = current()) old->exit();

    // Going to the scene that is showing: it makes way for a fresh one.
    if (!oldName.empty() && m.name == oldName) {
        // Taking the old instance out of kept_ makes the lookup below miss, so the factory runs.
        // Clearing oldName tells finishMove there is no old view to hide.
        retire(oldName);
        oldName.clear();
    }

    Scene* s = nullptr;
    bool fresh = false;
    if (auto it = kept_.find(m.name); it != kept_.end()) {
        s = it->second.get();
        // Undoes the hiding done by finishMove when this scene was last left.
        if (Group* v = s->view_.get()) {
            v->isVisible = true;
            v->alpha = 1;
            v->toFront();
        }
    } else {
        std::unique_ptr<Scene> made = factories_[m.name] ? factories_[m.name]() : nullptr;
        if (!made) {
            logError("the scene \"" + m.name + "\" could not be made; staying in \"" + current_ + "\"");
            return;
        }
        made->name_ = m.name;
        made->engine_ = &engine_;
        made->view_ = layer_ ? layer_->newGroup() : Handle<Group>();
        if (Group* v = made->view_.get()) v->name = m.name;
        s = made.get();
        kept_[m.name] = std::move(made);
        fresh = true;
    }
    previous_ = current_;
    current_ = m.name;
    // The names are already switched, so create sees the new scene as current. A kept scene skips
    // create, and the params of its move go unused.
    if (fresh) s->create(m.params);

    Group* v = s->view_.get();
    if (m.t.effect == Transition::Effect::CrossFade && m.t.time > 0 && v) {
        // The new view fades in over the old one; the move finishes when the fade is over.
        transitionRunning_ = true;
        // transitionRunning_ alone now holds back later moves.
        busy_ = false;
        v->alpha = 0;
        TweenProps p;
        p.alpha = 1;
        TweenOptions o;
        o.time = m.t.time;
        engine_.clock().to(s->view_, p, o);
        // The timer carries its own number: one armed as 3 does nothing once moveGen_ is 4.
        uint64_t gen = ++moveGen_;
        engine_.clock().after(m.t.time, [this, gen, oldName] {
            if (gen != moveGen_ || !transitionRunning_) return;
            finishMove(oldName);
            runPending();
        });
        reset.done = true;
        return;
    }
    // finishMove sets busy_ again under a guard of its own.
    reset.done = true;
    finishMove(oldName);
}

void SceneManager::finishMove(const std::string& oldName) {
    transitionRunning_ = false;
    busy_ = true;
    BusyReset reset{busy_, transitionRunning_};
    Scene* s = current();
    if (s) {
        if (Group* v = s->view_.get()) {
            // Otherwise a fade still short of its end could overwrite the full alpha set next.
            engine_.clock().cancelTweensOf(v);
            v->alpha = 1;
        }
        s->enter();
    }
    if (purgeOnChange_) {
        // Every scene but the current one goes.
        for (const std::string& n : keptNames())
            if (n != current_) retire(n);
    } else if (!oldName.empty() && oldName != current_) {
        auto it = kept_.find(oldName);
        if (it != kept_.end())
            if (Group* ov = it->second->view_.get()) ov->isVisible = false;
    }
    busy_ = false;
    reset.done = true;
}

void SceneManager::retire(const std::string& name) {
    auto it = kept_.find(name);
    if (it == kept_.end()) return;
    // Out of the map before destroy runs, so a lookup from that handler no longer finds the scene.
    std::unique_ptr<Scene> sc = std::move(it->second);
    kept_.erase(it);
    sc->destroy();
    if (DisplayObject* v = sc->view_.get()) v->removeSelf();
    // From here callbacks wrapped by guard do nothing, although the memory lives on until the
    // graveyard is emptied.
    sc->life_.end();
    // The scene may be running one of its own handlers right now: free it after the event.
    buryLaterAny(std::shared_ptr<Scene>(std::move(sc)));
}

void SceneManager::removeScene(const std::string& name) {
    if (name == current_) return;
    retire(name);
}

}  // namespace eng
