/*
 * Runs a stage scene from entry to exit around one shared record. create finds the record, lets
 * the scene build itself and settles it; answers of spots, arrows and alerts then change the
 * record, and settle turns it into what shows. Sequences are lists of steps driven by advance, and
 * while one runs, or once moved_ is set, settle does nothing. Whatever may fire later goes through
 * guard, because a move can destroy the scene in the middle of a callback. exit cancels the
 * timers, gives back blocked touches and saves the record.
 */
#include "game/scene/stageScene.h"

#include <any>

#include "game/data/initSaveDataT.h"
#include "game/data/itemCatalogue.h"
#include "game/getItemPanelGroup.h"
#include "game/lib/birdBox.h"
#include "game/spriteInfo.h"
#include "game/standAloneItem.h"
#include "game/viewMenu.h"

namespace game {

namespace {

// A control acts when a touch that began on it ends on it.
bool endsOn(const eng::Handle<eng::Button>& b, const eng::TouchEvent& e) {
    return e.phase == eng::TouchPhase::Ended && b && b->contentBounds().contains({e.x, e.y});
}

std::string key(Field k) { return std::string(fieldName(k)); }

}  // namespace

// next is the index of the step to run next; timer is the pending wait, kept so that stopSequence
// and exit can cancel it.
struct StageScene::Running {
    Seq seq;
    size_t next = 0;
    eng::TimerHandle timer;
};

struct StageScene::DialState {
    Dials layout;
    DialLock lock;
    RotatingChannel channel;
    std::vector<eng::Handle<eng::ImageRect>> pictures;
    std::vector<Spot> spots;
};

struct StageScene::SparkleState {
    eng::Handle<eng::Sprite> sprite;
    eng::TimerHandle first, repeat;
};

StageScene::StageScene(Shell& shell, bool showsMessages) : S(shell), showsMessages_(showsMessages) {}
// Screen spots hang on the stage, not on the scene's view, so they would outlive it. After exit
// the list is already empty, and this loop then does nothing.
StageScene::~StageScene() {
    for (auto& b : screenSpots_)
        if (b) b->removeSelf();
}

// ---- creation and exit ----

void StageScene::create(const eng::SceneParams& params) {
    rec.reset();
    if (auto it = params.find("data"); it != params.end()) {
        if (auto* r = std::any_cast<Record>(&it->second)) {
            // The pointer is taken over, not the contents, so changes made here go into the same
            // record the previous scene used. A null pointer leaves rec empty and falls through to
            // the saved record.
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
    // moved_ must be false before build, or settle would skip the first refresh and move would
    // refuse to leave.
    replacement_.reset();
    arrows_.clear();
    moved_ = false;
    build();
    settle();
}

void StageScene::exit() {
    // Nothing of a sequence or a sparkle goes on once the scene is left.
    if (sparkle_) {
        engine().clock().cancel(sparkle_->first);
        engine().clock().cancel(sparkle_->repeat);
        // A twinkle still under way ends without asking for another one.
        if (sparkle_->sprite) {
            sparkle_->sprite->onEnd = nullptr;
            sparkle_->sprite->pause();
        }
    }
    if (running_) {
        engine().clock().cancel(running_->timer);
        // Only a blocking sequence took the touches in play, so only that mode gives them back.
        // Without this, leaving in mid-sequence would keep them blocked in the next scene.
        if (running_->seq.mode() == Seq::Mode::Blocking) S.releaseTouches();
        running_.reset();
    }
    // Spots over the whole screen belong to the scene, not to the screen.
    for (auto& b : screenSpots_)
        if (b) b->removeSelf();
    screenSpots_.clear();
    if (rec && S.birdBox) {
        try {
            // A failed save is logged and the exit goes on; the move has already passed the live
            // record to the next scene.
            S.birdBox->setFile("kormathData", *rec);
        } catch (const BirdBoxError& e) {
            eng::logError(std::string("scene ") + sceneName() +
                          ": the stage record was not saved: " + e.what());
        }
    }
    if (showsMessages_) S.hideMessage(500);
}

void StageScene::settle() {
    // Example: pullLever in main_h_switch disables close_ and starts a cut-scene. The settle after
    // that tap stops here; refresh would enable close_ again, since open_ is still true.
    if (moved_ || running_) return;
    refresh();
}

// ---- the record ----

int StageScene::f(Field k) const { return field(*rec, key(k)); }
// Writes to the live record only; the save file follows in exit.
void StageScene::set(Field k, int v) { setField(*rec, key(k), v); }
int StageScene::item(Item i) const { return itemValue(*rec, number(i)); }
void StageScene::setItem(Item i, int v) { setItemValue(*rec, number(i), v); }

// ---- pictures ----

eng::Handle<eng::ImageRect> StageScene::background(const Picture& p) {
    // Remembered so that backdrop can tell a request for the base picture from one for a
    // replacement.
    basePath_ = p.path;
    return picture(p, {0, 0, S.W, S.H});
}

eng::Handle<eng::ImageRect> StageScene::picture(const Picture& p, double alpha) {
    return picture(p, {p.x, p.y, p.w, p.h}, alpha);
}

eng::Handle<eng::ImageRect> StageScene::picture(const Picture& p, Rect at, double alpha) {
    auto img = picture(std::string(p.path), at, alpha);
    img->name = pictureName(p);
    return img;
}

eng::Handle<eng::ImageRect> StageScene::picture(const std::string& path, Rect at, double alpha) {
    auto img = view()->newImageRect(path, at);
    img->alpha = alpha;
    return img;
}

// With main_h_switch as base, asking for main_h_switch_open inserts a replacement, asking again
// changes nothing, and asking for main_h_switch removes it and adds nothing. refresh can therefore
// call this every time.
void StageScene::backdrop(const Picture& p) {
    if (replacement_ && replacement_->path == p.path) return;
    if (!replacement_ && basePath_ == p.path) return;
    if (replacement_) replacement_->removeSelf();
    replacement_.reset();
    if (basePath_ == p.path) return;
    replacement_ = picture(p, {0, 0, S.W, S.H});
    // picture adds on top of the view, where a full-size image would cover everything. Second
    // place puts it just above the base, provided that background was the first thing built.
    view()->insert(2, replacement_);
}

// Changes alpha only. A picture that pickUp made invisible through isVisible is not brought back
// by this.
void StageScene::show(const eng::Handle<eng::DisplayObject>& o, bool shown) {
    if (o) o->alpha = shown ? 1 : 0;
}

// ---- controls ----

Spot StageScene::spot(const std::string& name, Rect r) {
    auto b = view()->newButton("", "img/sikaku.png", "img/sikaku.png", r);
    b->name = name;
    return Spot(b, {[this] { return selectedItem(); }, guard([this] { settle(); })});
}

Spot StageScene::screenSpot(const std::string& name, Rect r) {
    // Drops handles whose button is already gone, so that the list holds live spots only.
    std::erase_if(screenSpots_, [](const eng::Handle<eng::Button>& b) { return !b; });
    auto b = engine().stage().newButton("", "img/sikaku.png", "img/sikaku.png", r);
    b->name = name;
    screenSpots_.push_back(b);
    return Spot(b, {[this] { return selectedItem(); }, guard([this] { settle(); })});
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
    // Only the width and height come from the arrow's kind; the place is the caller's, which lets
    // leftArrowAt and backArrowAt share this.
    auto b = view()->newButton(k.id, k.image, k.over, {x, y, k.rect.w, k.rect.h});
    b->name = k.id;
    b->alpha = 0.8;
    b->onEvent = [b, fn = std::move(fn), settle = guard([this] { settle(); })](const eng::TouchEvent& e) {
        if (endsOn(b, e)) {
            auto run = fn;  // the move may remove the arrow
            // settle is copied for the same reason as fn: both live in the closure owned by the
            // button. The copy is guarded, so calling it after the scene has gone does nothing.
            auto then = settle;
            run();
            then();
        }
    };
    arrows_.push_back(b);
    return b;
}

eng::Handle<eng::Button> StageScene::leftArrow(SceneId target) {
    return leftArrowAt(target, kLeft.rect.x, kLeft.rect.y);
}

eng::Handle<eng::Button> StageScene::rightArrow(SceneId target) {
    return makeArrow(kRight, kRight.rect.x, kRight.rect.y, go(target));
}

eng::Handle<eng::Button> StageScene::backArrow(SceneId target) {
    return backArrowAt(target, kBack.rect.x, kBack.rect.y);
}

eng::Handle<eng::Button> StageScene::leftArrowAt(SceneId target, double x, double y) {
    return makeArrow(kLeft, x, y, go(target));
}

eng::Handle<eng::Button> StageScene::backArrowAt(SceneId target, double x, double y) {
    return makeArrow(kBack, x, y, go(target));
}

eng::Handle<eng::Button> StageScene::backArrowDo(std::function<void()> fn) {
    return makeArrow(kBack, kBack.rect.x, kBack.rect.y, std::move(fn));
}

// ---- moves ----

void StageScene::move(SceneId target, eng::Transition t) {
    // The first move wins; a second tap while the transition runs is ignored.
    if (moved_) return;
    if (!engine().scenes().isRegistered(target.name)) {
        // Nothing is hidden for a move that cannot happen: the player stays where they are.
        eng::logError(std::string("there is no scene named \"") + target.name + "\"; staying in \"" +
                      sceneName() + "\"");
        return;
    }
    // Set before gotoScene, so that a settle or advance still on the call stack sees that the
    // scene is being left.
    moved_ = true;
    hidePanel();
    if (S.viewGroup) S.viewGroup->hide();
    eng::SceneParams params{{"data", std::any(rec)}};
    // Nothing of this scene may be touched after the move: it is gone once the new one is built.
    engine().scenes().gotoScene(target.name, t, std::move(params));
}

std::string StageScene::previousScene() const { return engine().scenes().previousName(); }

// ---- items ----

int StageScene::selectedItem() const { return S.itemPanelHandler ? S.itemPanelHandler->getSelectItem() : 0; }
bool StageScene::selected(Item i) const { return selectedItem() == number(i); }

// The record is changed before viewPanel, which draws the panel from it. The item's number selects
// its catalogue entry, its holding value and its pick-up flag.
void StageScene::pickUp(Item i, Spot spot, eng::Handle<eng::DisplayObject> pictureInScene,
                        bool thenHidePanel) {
    const ItemEntry& e = catalogueEntry(number(i));
    spot.enabled(false);
    if (pictureInScene) pictureInScene->isVisible = false;
    standAloneItem(S, e.closeUp, e.w, e.h);
    playSE(S.sounds.item_get_sound, 30);
    // The two values part later: useUp or the opened dial lock sets the holding value back to 0,
    // while the flag stays 1 and keeps the item from lying in its place again.
    setItem(i, 1);
    set(pickUpFlag(i), 1);
    if (thenHidePanel)
        hidePanel();
    else
        viewPanel();
}

void StageScene::useUp(Item i) {
    setItem(i, 0);
    viewPanel();
}

void StageScene::trade(Item from, Item to) {
    setItem(from, 0);
    setItem(to, 1);
    viewPanel();
}

void StageScene::viewPanel() {
    if (S.itemPanelHandler) S.itemPanelHandler->view(rec);
}

void StageScene::hidePanel() {
    if (S.itemPanelHandler) S.itemPanelHandler->hide();
}

void StageScene::rattle(const eng::TouchEvent& e, eng::SoundId sound, RotatingChannel& ch,
                        eng::Handle<eng::DisplayObject> movedPicture) {
    if (e.phase == eng::TouchPhase::Began) {
        playRotating(sound, ch);
        movedPicture->isVisible = true;
        movedPicture->alpha = 1;
    } else {
        // Any phase other than Began hides the picture. Only alpha is reset, so isVisible stays
        // true after the first touch.
        movedPicture->alpha = 0;
    }
}

// ---- alerts ----

void StageScene::ask(const std::string& message, std::vector<std::string> buttons,
                     std::function<void(int)> answer) {
    S.E.alerts().show(
        {.title = "",
         .message = message,
         .buttons = std::move(buttons),
         .onAnswer = guard([answer = std::move(answer), then = guard([this] { settle(); })](int index) {
             auto run = answer;  // the answer may move on, and the scene go
             auto settleAfter = then;
             if (run) run(index);
             settleAfter();
         })});
}

// ---- sounds ----

void StageScene::playRotating(eng::SoundId s, RotatingChannel& ch) {
    if (S.isSE != "on") return;
    const int c = ch.next();
    // c is an index into sChannel where it fits and otherwise the channel itself. With an sChannel
    // of size 6, c = 5 plays on sChannel[5], while c = 6 plays on channel 6. Index 0 is never
    // looked up.
    playSE(s, (c >= 1 && c < static_cast<int>(S.sChannel.size())) ? S.sChannel[c] : c);
}

// ---- sequences ----

void StageScene::play(Seq s) {
    // Ends the old sequence first, so that each blockTouches is matched by one releaseTouches.
    stopSequence();
    running_ = std::make_unique<Running>(Running{std::move(s), 0, {}});
    switch (running_->seq.mode()) {
        case Seq::Mode::Blocking:
            S.blockTouches();
            break;
        case Seq::Mode::CutScene:
            beginCutScene();
            break;
        case Seq::Mode::Plain:
            break;
    }
    // The steps up to the first wait run at once, before play returns.
    advance();
}

void StageScene::stopSequence() {
    if (!running_) return;
    engine().clock().cancel(running_->timer);
    if (running_->seq.mode() == Seq::Mode::Blocking) S.releaseTouches();
    running_.reset();
}

// Runs steps until a wait, which arms a timer that calls advance again. A fade only starts its
// tween, so waits count from the fade's start. In pullLever the waits of 500, 1800 and 1000 put
// the move at 3300 ms, and the dark picture stands for 1000 ms after its 800 ms fade.
void StageScene::advance() {
    auto alive = lifeToken().watch();
    while (running_ && running_->next < running_->seq.steps_.size()) {
        Running* r = running_.get();
        // next moves on before the step runs; otherwise the timer would return to the same wait
        // for ever.
        const Seq::Step& step = r->seq.steps_[r->next++];
        if (step.wait > 0) {
            r->timer = after(step.wait, [this] { advance(); });
            return;
        }
        auto act = step.act;  // a step may end the sequence or the scene
        act(*this);
        // alive is tested first because it is a local: once the scene is destroyed, moved_ may no
        // longer be read.
        if (alive.expired() || moved_) return;
        if (running_.get() != r) return;  // a step started another sequence
    }
    if (running_) finishSequence(false);
}

void StageScene::finishSequence(bool moving) {
    auto mode = running_->seq.mode();
    // The mode is copied before this because the reset destroys the sequence. The reset comes
    // before settle, which does nothing while running_ is set.
    running_.reset();
    if (mode == Seq::Mode::Blocking) S.releaseTouches();
    if (mode == Seq::Mode::CutScene) restoreControls();
    if (!moving) settle();
}

void StageScene::beginCutScene() {
    auto& clock = engine().clock();
    // Fades still running on the controls (the room's opening, an earlier cut-scene's return) would
    // bring them back in the middle of this one.
    for (auto& a : arrows_) clock.cancelTweensOf(a.get());
    clock.cancelTweensOf(S.backToOpeningButton.get());
    if (S.itemPanelHandler) {
        clock.cancelTweensOf(S.itemPanelHandler->itemButton.get());
        S.itemPanelHandler->itemButton->alpha = 0;
    }
    if (S.viewGroup) S.viewGroup->allHide();
    hidePanel();
    for (auto& a : arrows_) a->alpha = 0;
}

// Undoes beginCutScene: the alphas it set to 0 at once return to 0.8, the value makeArrow gives,
// over 500 ms.
void StageScene::restoreControls() {
    const auto p = alphaTo(0.8);
    const auto o = during(500);
    for (auto& a : arrows_) tween(a, p, o);
    // The menu button and the panel button outlive the scene; their fades go on after a move.
    engine().clock().to(S.backToOpeningButton, p, o);
    if (S.itemPanelHandler) engine().clock().to(S.itemPanelHandler->itemButton, p, o);
}

// ---- Seq steps ----

Seq& Seq::wait(double ms) {
    // A zero wait is left out, because advance would take it for an action and call its empty
    // function, which throws.
    if (ms > 0) steps_.push_back({ms, {}});
    return *this;
}

Seq& Seq::then(std::function<void()> fn) {
    return add([fn = std::move(fn)](StageScene&) { fn(); });
}

Seq& Seq::fade(eng::Handle<eng::DisplayObject> o, double alpha, double ms, eng::Easing e) {
    return add([o, alpha, ms, e](StageScene& s) { s.fade(o, alpha, ms, e); });
}

Seq& Seq::show(eng::Handle<eng::DisplayObject> o) {
    return add([o](StageScene&) { StageScene::show(o, true); });
}

Seq& Seq::hide(eng::Handle<eng::DisplayObject> o) {
    return add([o](StageScene&) { StageScene::show(o, false); });
}

Seq& Seq::front(eng::Handle<eng::DisplayObject> o) {
    return add([o](StageScene&) {
        if (o) o->toFront();
    });
}

Seq& Seq::sound(eng::SoundId snd, int channel) {
    return add([snd, channel](StageScene& s) { s.playSE(snd, channel); });
}

// Changes the replacement through backdrop, not the base. The refresh after the sequence may
// choose another picture, so the record should agree with it by then.
Seq& Seq::background(const Picture& p) {
    return add([p](StageScene& s) { s.backdrop(p); });
}

Seq& Seq::move(SceneId target, eng::Transition t) {
    return add([target, t](StageScene& s) {
        // Finishing first gives back touches and controls while the scene still exists, and exit
        // then finds no sequence to release again. It also destroys the stored step; target and t
        // survive because advance calls a copy. Passing true skips the refresh of a scene about to
        // be left.
        s.finishSequence(true);
        s.move(target, t);
    });
}

// ---- dial locks ----

void StageScene::dials(Dials d) {
    auto st = std::make_unique<DialState>(
        DialState{d, DialLock(d.code), RotatingChannel(d.lowChannel, d.highChannel), {}, {}});
    for (size_t i = 0; i < d.digits.size(); ++i)
        st->pictures.push_back(picture("img/suuji/suuji_0.png", {d.digits[i].x, d.digits[i].y, 50, 50}, 0.5));
    // The spots come after all the digit pictures and so lie above them at first; turned digits
    // are later added above the spots.
    for (size_t i = 0; i < d.spots.size(); ++i)
        st->spots.push_back(
            spot("dial" + std::to_string(i + 1), d.spots[i]).onTap([this, i] { turnDial(i); }));
    dials_ = std::move(st);
}

void StageScene::turnDial(size_t i) {
    // A spot without a digit picture of the same index does nothing.
    if (!dials_ || i >= dials_->pictures.size()) return;
    DialState& d = *dials_;
    playSE(d.layout.sound, d.channel);
    // The lock turns first, since the new picture is chosen from its digit.
    const bool open = d.lock.turn(i);
    // The dial's picture gives way to the new digit's, on top of the scene.
    const eng::Point at = d.layout.digits[i];
    if (d.pictures[i]) d.pictures[i]->removeSelf();
    d.pictures[i] =
        picture("img/suuji/suuji_" + std::to_string(d.lock.digit(i)) + ".png", {at.x, at.y, 50, 50}, 0.5);
    d.pictures[i]->name = "digit" + std::to_string(i + 1);
    if (open && d.layout.opened) {
        // Called last, so the final digit already shows, and from a copy, so the answer may do
        // away with the dial state. If it starts a sequence, as main_h_switch_angou does, the
        // settle after the tap is held back.
        auto opened = d.layout.opened;
        opened();
    }
}

void StageScene::freezeDials() {
    if (!dials_) return;
    // Only the buttons go; the digit pictures stay and keep showing the code.
    for (auto& s : dials_->spots) s.button()->isVisible = false;
}

// ---- sparkle ----

std::string sparkleSheetSuffix(const std::string& platform, bool highResImages, int maxTextureSize) {
    // The iPhone takes the double sheet wherever it shows high-resolution pictures; elsewhere the
    // device must also take textures of 2048 or more.
    if (platform == "iPhone OS") return highResImages ? "@2x" : "";
    return highResImages && maxTextureSize >= 2048 ? "@2x" : "";
}

void StageScene::sparkle(double cx, double cy) {
    auto& sys = engine().system();
    const std::string suffix = sparkleSheetSuffix(S.platformName, sys.highResImages(), sys.maxTextureSize());
    S.spriteSuffix = suffix;

    // The sheet of that suffix with its own frame table. The double sheet's frames are twice the
    // size and the sprite is scaled down to 0.3 of them.
    std::shared_ptr<const eng::SpriteSheet> sheet = spriteKirakiraSheet();
    const SpriteSheetData table = spriteInfo(suffix).getSpriteSheetData();
    if (suffix == "@2x") {
        auto twice = std::make_shared<eng::SpriteSheet>();
        twice->path = spriteKirakiraPath(suffix);
        for (const auto& fr : table.frames)
            twice->frames.push_back({fr.textureRect.x, fr.textureRect.y, fr.textureRect.w, fr.textureRect.h});
        twice->sheetWidth = sheet->sheetWidth * 2;
        twice->sheetHeight = sheet->sheetHeight * 2;
        sheet = twice;
    }

    auto sp = view()->add<eng::Sprite>();
    sp->name = "kirakira";
    sp->sheet = sheet;
    // The sequence has to end by itself, because onEnd is what arms the next twinkle.
    sp->sequences.push_back({"kirakira", 1, 3, 200, eng::SpriteLoop::BounceOnce});
    sp->setSequence("kirakira");
    if (!table.frames.empty()) sp->setSize(table.frames[0].sourceWidth, table.frames[0].sourceHeight);
    sp->x = cx;
    sp->y = cy;
    sp->alpha = 0.4;
    sp->rotation = 30;
    if (suffix == "@2x") sp->xScale = sp->yScale = 0.3;

    sparkle_ = std::make_unique<SparkleState>();
    sparkle_->sprite = sp;
    // Captures a bare this, so it is passed only to after, which guards it.
    auto playIt = [this] {
        if (!sparkle_ || !sparkle_->sprite) return;
        sparkle_->sprite->setSequence("kirakira");
        sparkle_->sprite->play();
    };
    // Each end arms the next start 2000 ms later. Cancelling the earlier timer keeps at most one
    // repeat pending, and the handle stored here is the one exit cancels.
    sp->onEnd = guard([this, playIt](const std::string&) {
        if (!sparkle_) return;
        engine().clock().cancel(sparkle_->repeat);
        sparkle_->repeat = after(2000, playIt);
    });
    sparkle_->first = after(500, playIt);
}

// ---- time ----

eng::TimerHandle StageScene::after(double ms, std::function<void()> fn) {
    return engine().clock().after(ms, guard(std::move(fn)));
}

eng::TweenHandle StageScene::tween(eng::Handle<eng::DisplayObject> obj, eng::TweenProps p,
                                   eng::TweenOptions o) {
    // Only the follow-up is guarded; the tween itself runs on in the clock. An empty follow-up
    // stays empty.
    if (o.onComplete) o.onComplete = guard(std::move(o.onComplete));
    return engine().clock().to(obj, p, o);
}

void StageScene::fade(eng::Handle<eng::DisplayObject> obj, double alpha, double ms, eng::Easing e) {
    if (!obj) return;
    // Without this, an earlier tween still running on the object would go on setting its alpha
    // against the new one.
    engine().clock().cancelTweensOf(obj.get());
    tween(obj, alphaTo(alpha), during(ms, 0, e));
}

}  // namespace game
