#include "game/scene/stageScene.h"

#include <any>

#include "game/data/initSaveDataT.h"
#include "game/getItemPanelGroup.h"
#include "game/lib/birdBox.h"
#include "game/standAloneItem.h"
#include "game/viewMenu.h"

namespace game {

namespace {

// A control acts when a touch that began on it ends on it.
bool endsOn(const eng::Handle<eng::Button>& b, const eng::TouchEvent& e) {
    return e.phase == eng::TouchPhase::Ended && b && b->contentBounds().contains({e.x, e.y});
}

}  // namespace

// ---- Hotspot ----

Hotspot::Hotspot(eng::Handle<eng::Button> b) : button_(b) {
    if (!button_) return;
    // The button owns the handlers; a Hotspot only points at them, so a handler may keep a copy of
    // its own Hotspot without keeping itself alive for ever.
    auto owned = std::make_shared<Handlers>();
    handlers_ = owned;
    button_->onEvent = [h = owned, btn = button_](const eng::TouchEvent& e) {
        // Copies: a handler may replace the handlers or remove the hotspot while it runs.
        if (auto touch = h->touch) touch(e);
        if (endsOn(btn, e))
            if (auto ended = h->ended) ended();
    };
    button_->onRelease = nullptr;
}

Hotspot& Hotspot::onEnded(std::function<void()> fn) {
    if (auto h = handlers_.lock()) h->ended = std::move(fn);
    return *this;
}

Hotspot& Hotspot::onTouch(std::function<void(const eng::TouchEvent&)> fn) {
    if (auto h = handlers_.lock()) h->touch = std::move(fn);
    return *this;
}

Hotspot& Hotspot::id(const std::string& id) {
    button_->id = id;
    return *this;
}

Hotspot& Hotspot::enabled(bool on) {
    button_->alpha = on ? 1 : 0;
    return *this;
}

bool Hotspot::isEnabled() const { return button_ && button_->alpha > 0; }

void Hotspot::toFront() { button_->toFront(); }

// ---- StageScene ----

void StageScene::create(const eng::SceneParams& params) {
    rec.reset();
    if (auto it = params.find("data"); it != params.end()) {
        if (auto* r = std::any_cast<Record>(&it->second)) {
            rec = *r;
        } else if (auto* j = std::any_cast<Json>(&it->second)) {
            rec = std::make_shared<Json>(*j);
        } else {
            eng::logError("scene " + sceneName() +
                          ": the move passed no stage record; reading the saved one");
        }
    }
    if (!rec) {
        auto saved = S.birdBox ? S.birdBox->getValue("kormathData") : std::nullopt;
        if (saved && saved->is_object()) {
            rec = std::make_shared<Json>(std::move(*saved));
        } else {
            eng::logWarn("scene " + sceneName() +
                         ": no readable stage record saved; starting from the initial one");
            rec = std::make_shared<Json>(initialKormathData());
        }
    } else if (!rec->is_object()) {
        eng::logWarn("scene " + sceneName() +
                     ": the stage record is no record; starting from the initial one");
        *rec = initialKormathData();
    }
    replacement_.reset();
    arrows_.clear();
    build();
}

void StageScene::exit() {
    if (rec && S.birdBox) {
        try {
            S.birdBox->setFile("kormathData", *rec);
        } catch (const BirdBoxError& e) {
            eng::logError(std::string("scene ") + sceneName() +
                          ": the stage record was not saved: " + e.what());
        }
    }
    if (showsMessages_) S.hideMessage(500);
}

eng::Handle<eng::ImageRect> StageScene::background(const std::string& path) { return fullPicture(path); }

eng::Handle<eng::ImageRect> StageScene::picture(const std::string& path, Rect r, double alpha) {
    auto img = view()->newImageRect(path, r);
    img->alpha = alpha;
    return img;
}

eng::Handle<eng::ImageRect> StageScene::fullPicture(const std::string& path, double alpha) {
    return picture(path, {0, 0, S.W, S.H}, alpha);
}

eng::Handle<eng::ImageRect> StageScene::replaceBackground(const std::string& path) {
    if (replacement_) replacement_->removeSelf();
    replacement_ = fullPicture(path);
    view()->insert(2, replacement_);
    return replacement_;
}

Hotspot StageScene::hotspot(Rect r) {
    return Hotspot(view()->newButton("", "img/sikaku.png", "img/sikaku.png", r));
}

struct ArrowKind {
    const char* id;
    const char* image;
    const char* over;
    Rect rect;
};

namespace {

const ArrowKind kLeft{"arrowLeftButton", "img/arrowLeft.png", "img/arrowLeft_over.png", {0, 130, 45, 60}};
const ArrowKind kRight{
    "arrowRightButton", "img/arrowRight.png", "img/arrowRight_over.png", {430, 130, 45, 60}};
const ArrowKind kBack{"arrowBackButton", "img/arrow_002.png", "img/arrow_002_over.png", {-5, 215, 60, 45}};

}  // namespace

eng::Handle<eng::Button> StageScene::makeArrow(const ArrowKind& k, double x, double y,
                                               std::function<void()> fn) {
    auto b = view()->newButton(k.id, k.image, k.over, {x, y, k.rect.w, k.rect.h});
    b->alpha = 0.8;
    b->onEvent = [b, fn = std::move(fn)](const eng::TouchEvent& e) {
        if (endsOn(b, e)) {
            auto run = fn;  // the move may remove the arrow
            run();
        }
    };
    arrows_.push_back(b);
    return b;
}

eng::Handle<eng::Button> StageScene::leftArrow(const std::string& target) {
    return leftArrowAt(target, kLeft.rect.x, kLeft.rect.y);
}

eng::Handle<eng::Button> StageScene::rightArrow(const std::string& target) {
    return makeArrow(kRight, kRight.rect.x, kRight.rect.y, [this, target] { move(target); });
}

eng::Handle<eng::Button> StageScene::backArrow(const std::string& target) {
    return backArrowAt(target, kBack.rect.x, kBack.rect.y);
}

eng::Handle<eng::Button> StageScene::leftArrowAt(const std::string& target, double x, double y) {
    return makeArrow(kLeft, x, y, [this, target] { move(target); });
}

eng::Handle<eng::Button> StageScene::backArrowAt(const std::string& target, double x, double y) {
    return makeArrow(kBack, x, y, [this, target] { move(target); });
}

eng::Handle<eng::Button> StageScene::backArrowDo(std::function<void()> fn) {
    return makeArrow(kBack, kBack.rect.x, kBack.rect.y, std::move(fn));
}

void StageScene::move(const std::string& target, eng::Transition t) {
    hidePanel();
    if (S.viewGroup) S.viewGroup->hide();
    eng::SceneParams params{{"data", std::any(rec)}};
    // Nothing of this scene may be touched after the move: it is gone once the new one is built.
    engine().scenes().gotoScene(target, t, std::move(params));
}

void StageScene::moveAfterCutScene(const std::string& target, eng::Transition t) {
    endCutScene();
    move(target, t);
}

void StageScene::pickUp(int n, const std::string& flag, const std::string& closeUpImage, double w, double h,
                        Hotspot spot, eng::Handle<eng::DisplayObject> pictureInScene) {
    spot.enabled(false);
    if (pictureInScene) pictureInScene->isVisible = false;
    standAloneItem(S, closeUpImage, w, h);
    playSE(S.sounds.item_get_sound, 30);
    setItem(n, 1);
    set(flag, 1);
    viewPanel();
}

void StageScene::rattle(const eng::TouchEvent& e, eng::SoundId sound, RotatingChannel& ch,
                        eng::Handle<eng::DisplayObject> movedPicture) {
    if (e.phase == eng::TouchPhase::Began) {
        int c = ch.next();
        playSE(sound, (c >= 1 && c < static_cast<int>(S.sChannel.size())) ? S.sChannel[c] : c);
        movedPicture->isVisible = true;
        movedPicture->alpha = 1;
    } else {
        movedPicture->alpha = 0;
    }
}

int StageScene::selectedItem() const { return S.itemPanelHandler ? S.itemPanelHandler->getSelectItem() : 0; }

void StageScene::viewPanel() {
    if (S.itemPanelHandler) S.itemPanelHandler->view(rec);
}

void StageScene::hidePanel() {
    if (S.itemPanelHandler) S.itemPanelHandler->hide();
}

void StageScene::beginCutScene() {
    if (S.itemPanelHandler) S.itemPanelHandler->itemButton->alpha = 0;
    if (S.viewGroup) S.viewGroup->allHide();
    hidePanel();
    for (auto& a : arrows_) a->alpha = 0;
}

void StageScene::endCutScene() {
    eng::TweenProps p;
    p.alpha = 0.8;
    eng::TweenOptions o;
    o.time = 500;
    for (auto& a : arrows_) tween(a, p, o);
    // The menu button and the panel button outlive the scene; their fades go on after a move.
    engine().clock().to(S.backToOpeningButton, p, o);
    if (S.itemPanelHandler) engine().clock().to(S.itemPanelHandler->itemButton, p, o);
}

eng::TimerHandle StageScene::after(double ms, std::function<void()> fn) {
    return engine().clock().after(ms, guard(std::move(fn)));
}

eng::TweenHandle StageScene::tween(eng::Handle<eng::DisplayObject> obj, eng::TweenProps p,
                                   eng::TweenOptions o) {
    if (o.onComplete) o.onComplete = guard(std::move(o.onComplete));
    return engine().clock().to(obj, p, o);
}

}  // namespace game
