/*
 * Gives the scenes shared ways to play effects, fade message text in and out and raise a touch
 * cover. The show methods set the text and place first and then call fadeTo, which holds the rule
 * that a new fade replaces the old one. They write through the display handles directly, so those
 * objects must exist before a show call.
 */
#include "game/shell.h"

#include "game/getItemPanelGroup.h"
#include "game/lib/birdBox.h"
#include "game/viewMenu.h"

namespace game {

// Entry i holds i and entry 0 stays 0; the extra element lets 1-based channel numbers serve as
// indexes.
Shell::Shell(eng::Engine& e) : E(e), sChannel(eng::kChannels + 1, 0) {
    for (int i = 1; i <= eng::kChannels; ++i) sChannel[i] = i;
}

Shell::~Shell() {
    // Ended first, so callbacks wrapped by guard() do nothing from here on, even those whose
    // timers are not cancelled below.
    life_.end();
    E.clock().cancel(korogiTimer);
    for (auto& t : bootTimers) E.clock().cancel(t);
    E.setDumpExtension({});
    if (backToOpeningButton) {
        backToOpeningButton->onEvent = nullptr;
        backToOpeningButton->onRelease = nullptr;
    }
}

void Shell::playSE(eng::SoundId s, int channel) {
    if (isSE == "on") E.audio().play(s, channel);
}

namespace {

// Fades to a target alpha, replacing whatever fade the object had running (a hide that is still
// going would otherwise win over a show that started after it).
void fadeTo(eng::Engine& E, eng::Handle<eng::DisplayObject> obj, double alpha, double ms) {
    if (!obj) return;
    E.clock().cancelTweensOf(obj.get());
    // Zero time sets the alpha directly, which is how hideItemText(true) hides at once.
    if (ms <= 0) {
        obj->alpha = alpha;
        return;
    }
    eng::TweenProps p;
    p.alpha = alpha;
    eng::TweenOptions o;
    o.time = ms;
    E.clock().to(obj, p, o);
}

}  // namespace

void Shell::showMessage(const std::string& text, double x, double y, double strength) {
    gameTextZone->text = text;
    gameTextZone->x = x;
    gameTextZone->y = y;
    gameTextZone->type = "sceneMes";
    gameTextZone->toFront();
    fadeTo(E, gameTextZone, strength, 250);
    fadeTo(E, gameTextBack, strength, 250);
}

void Shell::hideMessage(double ms) {
    fadeTo(E, gameTextZone, 0, ms);
    fadeTo(E, gameTextBack, 0, ms);
}

void Shell::showItemText(const std::string& text, double x) {
    itemText->text = text;
    itemText->x = x;
    itemText->y = 225;
    itemText->type = "sceneMes";
    itemText->toFront();
    fadeTo(E, itemText, 0.6, 250);
}

void Shell::hideItemText(bool atOnce) { fadeTo(E, itemText, 0, atOnce ? 0 : 300); }

void Shell::blockTouches() {
    no_click->toFront();
    no_click->alpha = 1;
}

void Shell::releaseTouches() { no_click->alpha = 0; }

}  // namespace game
