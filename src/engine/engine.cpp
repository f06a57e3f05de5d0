// The engine object: layers, clock, scenes, input routing, services and the state dump.
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/backend.h"

namespace eng {

// Ends with std::endl, which flushes, so the line is already out if the program stops right after
// it.
void logError(const std::string& msg) { std::cerr << "kormath: " << msg << std::endl; }
void logWarn(const std::string& msg) { std::cerr << "kormath: warning: " << msg << std::endl; }

// Builds in order of need: the layers first, since the scene manager and the alerts are given
// groups inside them, then the services. The body reads cfg_, not cfg, which has been moved from.
Engine::Engine(EngineConfig cfg, Backend& backend) : cfg_(std::move(cfg)), backend_(backend) {
    root_ = std::make_unique<Group>();
    root_->name = "root";
    // root_ owns the three layers; stage_, native_ and alertLayer_ are plain pointers that stay
    // valid only as long as the groups remain in the tree. Creation order is stacking order, so
    // swapping these blocks would change what covers what.
    stage_ = root_->newGroup().get();
    stage_->name = "stage";
    native_ = root_->newGroup().get();
    native_->name = "native";
    alertLayer_ = root_->newGroup().get();
    alertLayer_->name = "alerts";

    clock_.seed(cfg_.seed);
    auto sceneLayer = stage_->newGroup();
    sceneLayer->name = "sceneLayer";
    scenes_ = std::make_unique<SceneManager>(*this, sceneLayer);
    input_ = std::make_unique<Input>(*this);
    audio_ = std::make_unique<Audio>(&backend_);
    // Both callbacks capture this, which is sound because the engine cannot be copied or moved and
    // it owns the audio object that keeps them.
    audio_->setTimeSource([this] { return clock_.now(); });
    audio_->setPathResolver([this](const std::string& p) { return assetPath(p); });
    alerts_ = std::make_unique<Alerts>(alertLayer_->groupHandle());
    alerts_->setArea(cfg_.contentWidth, cfg_.contentHeight);
    system_ = std::make_unique<System>(&backend_);
    files_ = std::make_unique<Files>(cfg_.saveDir);
    // Last, so that the backend is handed an engine whose layers and services all exist.
    backend_.attach(*this);
}

Engine::~Engine() {
    // Scenes first (their destroy may still look at the stage), then the display tree while the
    // clock and services are still there.
    scenes_.reset();
    // Whatever the dump extension captured is released while the display tree still stands.
    dumpExt_ = nullptr;
    // Left to the implicit member destruction, which runs in reverse order of declaration, the
    // tree would go after clock_ and the services. Emptying it and the graveyard here keeps both
    // available to the objects' destructors.
    root_->removeAll();
    emptyGraveyard();
}

// With assetsDir "data" or "data/", "img/a.png" becomes "data/img/a.png". An empty or absolute
// path comes back unchanged, as does any path when no assetsDir is set.
std::string Engine::assetPath(const std::string& rel) const {
    if (rel.empty() || rel[0] == '/' || cfg_.assetsDir.empty()) return rel;
    if (cfg_.assetsDir.back() == '/') return cfg_.assetsDir + rel;
    return cfg_.assetsDir + "/" + rel;
}

Handle<WebView> Engine::newWebView(const std::string& name, Rect r) {
    auto w = native_->add<WebView>();
    w->name = name;
    w->x = r.x;
    w->y = r.y;
    w->setSize(r.w, r.h);
    return w;
}

// Looks at direct children of the native layer only, in child order, so a view moved into another
// group is not found.
Handle<WebView> Engine::findWebView(const std::string& name) {
    for (const auto& c : native_->children())
        if (auto* w = dynamic_cast<WebView*>(c.get()); w && w->name == name) return Handle<WebView>(w);
    return {};
}

namespace {
// Depth-first, in drawing order, and without regard to visibility, so hidden sprites keep
// animating too. It gathers handles, not raw pointers, because the caller runs code that may
// remove a sprite while the list is in use.
void collectSprites(const Group& g, std::vector<Handle<Sprite>>& out) {
    for (const auto& c : g.children()) {
        if (auto* s = dynamic_cast<Sprite*>(c.get()))
            out.emplace_back(s);
        else if (auto* sub = dynamic_cast<const Group*>(c.get()))
            collectSprites(*sub, out);
    }
}
}  // namespace

// The graveyard is emptied only after the clock has returned, so an object removed by a timer,
// tween or sprite event outlives the callback that removed it.
void Engine::step() {
    clock_.step([this](double dt) {
        // Collected first: an end event may add or remove sprites.
        std::vector<Handle<Sprite>> sprites;
        collectSprites(*root_, sprites);
        // The list is a snapshot: a sprite added by an end event first advances in a later pass,
        // and one whose handle has become empty is skipped.
        for (auto& s : sprites)
            if (s) s->advance(dt);
    });
    emptyGraveyard();
}

void Engine::advance(double ms) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(ms > 0)) return;
    // Whole frames, rounded up; the small slack keeps 1000 ms at exactly 30 frames.
    const auto frames = static_cast<long>(std::ceil(ms / kFrameMs - 1e-6));
    // Quitting is tested before each frame, so a quit during one frame stops the rest.
    for (long i = 0; i < frames && !quitRequested(); ++i) step();
}

namespace {
// Walks the tree as collectSprites does, hidden groups included. The two must agree on which
// sprites count, or the loop could sleep through an animation that step() would advance.
bool anySpritePlaying(const Group& g) {
    for (const auto& c : g.children()) {
        if (auto* s = dynamic_cast<const Sprite*>(c.get())) {
            if (s->playing) return true;
        } else if (auto* sub = dynamic_cast<const Group*>(c.get())) {
            if (anySpritePlaying(*sub)) return true;
        }
    }
    return false;
}
}  // namespace

// A playing sprite has no deadline of its own in the clock, so it asks for the very next frame; an
// earlier clock deadline still wins.
double Engine::nextWake() {
    double w = clock_.nextWake();
    if (anySpritePlaying(*root_)) w = std::min(w, clock_.now() + kFrameMs);
    return w;
}

void Engine::touch(TouchPhase phase, double x, double y) {
    // Input routes to the open alert itself and calls off a touch in progress below it.
    input_->touch(phase, x, y);
    emptyGraveyard();
}

// Button numbers start at 1, so the button count is also the last button's number: with two
// buttons this calls press(2). If the alert has no buttons or the press is refused, the key goes
// on to the normal input path. The alert pointer is not used after press(), which may close the
// alert.
bool Engine::key(const KeyEvent& e) {
    if (backAnswersAlerts_ && e.keyName == "back" && e.phase == "down" && alerts_->isOpen()) {
        const AlertSpec* a = alerts_->current();
        const bool pressed = a && !a->buttons.empty() && alerts_->press(static_cast<int>(a->buttons.size()));
        emptyGraveyard();
        if (pressed) return true;
    }
    const bool consumed = input_->key(e);
    emptyGraveyard();
    return consumed;
}

bool Engine::quitRequested() const { return system_->quitRequested(); }

void Engine::warnOnce(const std::string& message) {
    // Messages are compared by their exact text, and the list is kept for the engine's lifetime;
    // text that varies from call to call would warn every time and make it grow.
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    logWarn(message);
}

namespace {

// Non-finite values become 0 because JSON has no way to write them. 1.23456 gives 1.235, while
// -0.0001 rounds to negative zero and is returned as plain 0.
double round3(double v) {
    if (!std::isfinite(v)) return 0;
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

// Passes the product of the alphas down the tree: an object at 0.5 in a group at 0.5 is listed at
// 0.25. A hidden or fully faded group drops its whole subtree.
void dumpObjects(const Group& g, double parentAlpha, nlohmann::json& out) {
    for (const auto& c : g.children()) {
        const DisplayObject& o = *c;
        if (!o.isVisible || !(o.alpha > 0)) continue;
        const double a = parentAlpha * o.alpha;
        if (auto* sub = dynamic_cast<const Group*>(&o)) {
            dumpObjects(*sub, a, out);
            continue;
        }
        const std::string kind = o.kind();
        if (kind == "web") continue;  // listed under webViews
        nlohmann::json j;
        j["kind"] = kind;
        // Set to null first, so each entry has both keys whichever kind it is.
        j["image"] = nullptr;
        j["text"] = nullptr;
        if (auto* im = dynamic_cast<const ImageRect*>(&o)) {
            j["image"] = im->path;
        } else if (auto* b = dynamic_cast<const Button*>(&o)) {
            // A pressed button without an over image is listed with its default image.
            j["image"] = (b->pressed && !b->overImage.empty()) ? b->overImage : b->defaultImage;
        } else if (auto* s = dynamic_cast<const Sprite*>(&o)) {
            if (s->sheet) j["image"] = s->sheet->path;
            j["sequence"] = s->sequence;
            j["frame"] = s->frame;
        } else if (auto* t = dynamic_cast<const Text*>(&o)) {
            j["text"] = t->text;
        }
        const Rect r = o.contentBounds();
        j["x"] = round3(r.x);
        j["y"] = round3(r.y);
        j["w"] = round3(r.w);
        j["h"] = round3(r.h);
        // A listed object is shown: a faint one never reads as alpha 0.
        j["alpha"] = std::max(round3(a), 0.001);
        j["name"] = o.name;
        out.push_back(std::move(j));
    }
}

}  // namespace

// Not a pure query: the take calls below empty the recorded sounds, stops and opened URLs, so a
// second dump right after the first lists none of them again.
nlohmann::json Engine::dump() {
    nlohmann::json d;
    d["time"] = round3(clock_.now());
    d["scene"] = scenes_->currentName();
    d["previousScene"] = scenes_->previousName();
    d["record"] = nullptr;
    d["selectedItem"] = 0;
    d["panel"] = {{"exists", false}, {"open", false}, {"held", nlohmann::json::array()}};
    d["viewerItem"] = 0;
    d["message"] = {{"text", ""}, {"alpha", 0}};
    d["itemText"] = {{"text", ""}, {"alpha", 0}};
    if (const AlertSpec* a = alerts_->current())
        d["alert"] = {{"title", a->title}, {"message", a->message}, {"buttons", a->buttons}};
    else
        d["alert"] = nullptr;
    d["isSE"] = "on";
    d["isBGM"] = "on";
    d["adScene"] = "";

    nlohmann::json sounds = nlohmann::json::array();
    for (const auto& p : audio_->takePlayed())
        sounds.push_back(
            {{"time", round3(p.time)}, {"channel", p.channel}, {"file", p.file}, {"loops", p.loops}});
    d["sounds"] = std::move(sounds);
    d["stopped"] = audio_->takeStopped();
    d["opened"] = system_->takeOpened();

    nlohmann::json views = nlohmann::json::array();
    for (const auto& c : native_->children()) {
        auto* w = dynamic_cast<const WebView*>(c.get());
        if (!w) continue;
        const Rect r = w->contentBounds();
        // Unlike objects, hidden views are listed as well, with visible set to false.
        views.push_back({{"name", w->name},
                         {"url", w->url},
                         {"x", round3(r.x)},
                         {"y", round3(r.y)},
                         {"w", round3(r.w)},
                         {"h", round3(r.h)},
                         {"visible", w->effectivelyVisible() && w->effectiveAlpha() > 0}});
    }
    d["webViews"] = std::move(views);

    nlohmann::json objects = nlohmann::json::array();
    dumpObjects(*root_, 1.0, objects);
    d["objects"] = std::move(objects);

    // Runs on the finished document, so the extension can replace any key set above.
    if (dumpExt_) dumpExt_(d);
    return d;
}

}  // namespace eng
