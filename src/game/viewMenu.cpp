/*
 * Slides a set of three buttons in and out and runs what they open: a question about leaving, a
 * web board and a sound panel. view() builds the group, hide() slides it away and removes it when
 * the slide ends, and allHide() removes it at once. The board and the sound panel exclude each
 * other, and removing the group closes both. Delayed callbacks go through Shell::guard, and the ad
 * hooks and adScene follow what is on screen.
 */
#include "game/viewMenu.h"

#include "game/getItemPanelGroup.h"
#include "game/lib/setBGM.h"
#include "game/shell.h"

namespace game {

namespace {

struct Layout {
    eng::Point shown, hidden;
    eng::Point menu, bbs, sound;  // button places inside the group
};

// Any word but "landscape" gives the portrait places. In portrait the group slides down 30, from y
// 85 to 115; in landscape it slides left 40, from x 280 to 240.
Layout layoutFor(const std::string& word) {
    if (word == "landscape") return {{240, 2}, {280, 2}, {0, 0}, {48, 0}, {96, 0}};
    return {{424, 115}, {424, 85}, {0, 0}, {0, 50}, {0, 100}};  // "portrait", what the game uses
}

constexpr double kSlideMs = 100;
constexpr double kButton = 55;

class Menu : public ViewGroup {
public:
    Menu(Shell& s, const std::string& layout) : S(s), L(layoutFor(layout)) {}

    void view() override {
        S.isViewMunu = true;
        if (g) {
            // Opened again while it was sliding out: it slides back in instead of vanishing.
            if (closing_) slideIn();
            return;
        }
        build();
        // A fresh black cover for the way back to the title; the previous one is transparent by now.
        if (S.white_back) S.white_back->removeSelf();
        auto& stage = S.E.stage();
        S.white_back =
            stage.newButton("white_back", "img/black_back.jpg", "img/black_back.jpg", {0, 0, S.W, S.H});
        S.white_back->name = "white_back";
        S.white_back->alpha = 0;
        S.white_back->toFront();
        slideIn();
    }

    // g stays set until the slide ends, so view() can still catch the group and turn it round;
    // isViewMunu is false at once.
    void hide() override {
        S.isViewMunu = false;
        if (!g) return;
        S.E.clock().cancel(slide_);
        eng::TweenProps p;
        p.x = L.hidden.x;
        p.y = L.hidden.y;
        p.alpha = 0;
        eng::TweenOptions o;
        o.time = kSlideMs;
        // This copy of the handle lets the end of the slide check that g is still the group it was
        // started for, so it cannot remove a newer menu.
        auto closing = g;
        o.onComplete = S.guard([this, closing] {
            if (closing && closing == g) removeGroup();
        });
        closing_ = true;
        slide_ = S.E.clock().to(g, p, o);
    }

    void allHide() override {
        S.isViewMunu = false;
        S.backToOpeningButton->alpha = 0;
        S.E.clock().cancel(slide_);
        if (g) removeGroup();
    }

private:
    void slideIn() {
        S.E.clock().cancel(slide_);
        closing_ = false;
        eng::TweenProps p;
        p.x = L.shown.x;
        p.y = L.shown.y;
        p.alpha = 1;
        eng::TweenOptions o;
        o.time = kSlideMs;
        slide_ = S.E.clock().to(g, p, o);
    }

    void build() {
        g = S.E.stage().newGroup();
        g->name = "viewGroup.g";
        g->x = L.hidden.x;
        g->y = L.hidden.y;
        g->alpha = 0;
        auto white = g->newImageRect("img/white_110300.png", {0, 0, 55, 150});
        white->name = "whiteEffect";
        white->alpha = 0.8;
        addButton("menuButton", "img/menu/menu_001.png", "img/menu/menu_001_over.png", L.menu,
                  [this] { askBackToTitle(); });
        addButton("bbsButton", "img/menu/bbs_001.png", "img/menu/bbs_001_over.png", L.bbs,
                  [this] { toggleBoard(); });
        addButton("soundButton", "img/menu/sound.png", "img/menu/sound_over.png", L.sound,
                  [this] { toggleSoundPanel(); });
    }

    void addButton(const std::string& name, const std::string& img, const std::string& over, eng::Point at,
                   std::function<void()> act) {
        auto b = g->newButton(name, img, over, {at.x, at.y, kButton, kButton});
        b->name = name;
        eng::Handle<eng::Button> self = b;
        // The menu's objects live on the stage, which outlasts the shell: every callback is guarded.
        b->onRelease = S.guard([this, self, act = std::move(act)](const eng::TouchEvent& e) {
            // Only a touch that ends on the button counts.
            if (!self || !self->contentBounds().contains({e.x, e.y})) return;
            S.playSE(S.sounds.button_sound, 29);
            act();
        });
    }

    // The group goes away. An open board or sound panel goes with it: without the menu's buttons
    // nothing could close them any more. The player is back in the game then, and the banner that
    // stood under the board goes too.
    void removeGroup() {
        if (boardOpen_) {
            closeBoard();
            S.adScene = "inGame";
            Shell::call(S.hideBannarAd);
        }
        if (soundOpen_) {
            closeSoundPanel();
            S.releaseTouches();
        }
        closing_ = false;
        g->removeSelf();
        g.reset();
    }

    // The web view is created by the engine rather than inside g, so it has to be removed
    // separately from the group. With no board open this changes nothing: empty handles are
    // skipped.
    void closeBoard() {
        if (board_) board_->removeSelf();
        if (boardVeil_) boardVeil_->removeSelf();
        board_.reset();
        boardVeil_.reset();
        boardOpen_ = false;
    }

    void closeSoundPanel() {
        if (panel_.group) panel_.group->removeSelf();
        if (panel_.veil) panel_.veil->removeSelf();
        panel_ = {};
        soundOpen_ = false;
    }

    void closeSubPanels() {
        closeBoard();
        closeSoundPanel();
        S.releaseTouches();
    }

    void askBackToTitle() {
        eng::AlertSpec a;
        a.title = "";
        a.message = "MENUに戻りますか？(オートセーブ)";
        a.buttons = {"YES", "NO"};
        a.onAnswer = S.guard([this](int i) {
            // Buttons count from 1, so 1 is YES. Any other answer keeps the player in the game but
            // still closes the board and the sound panel.
            if (i == 1)
                backToTitle();
            else {
                closeSubPanels();
                S.adScene = "inGame";
                Shell::call(S.hideBannarAd);
            }
        });
        S.E.alerts().show(std::move(a));
    }

    // The cover takes 1000 ms to turn black and the scene changes at 2000 ms, so the menu, the
    // item panel and the old scene go away behind a full cover.
    void backToTitle() {
        closeSubPanels();
        if (S.white_back) {
            S.white_back->toFront();
            eng::TweenProps p;
            p.alpha = 1;
            eng::TweenOptions o;
            o.time = 1000;
            S.E.clock().to(S.white_back, p, o);
        }
        Shell::call(S.hideBannarAd);
        Shell::call(S.hideIconAd);
        S.E.clock().after(2000, S.guard([this] {
            S.isViewMunu = false;
            allHide();
            S.backToOpeningButton->alpha = 0;
            if (S.itemPanelHandler) S.itemPanelHandler->deletePanel();
            // Leaving the stage scene writes the record: that is the automatic save.
            S.E.scenes().gotoScene("Opening");
            S.adScene = "opening";
            Shell::call(S.showMultiIconAd);
        }));
    }

    // Closes the sound panel whichever way it toggles, so the two never show together. If the
    // board was open, this only closes it and sets the ads back to the game.
    void toggleBoard() {
        closeSoundPanel();
        S.releaseTouches();
        if (boardOpen_) {
            closeBoard();
            S.adScene = "inGame";
            Shell::call(S.hideBannarAd);
            Shell::call(S.hideMultiIconAd);
            return;
        }
        // The veil covers the whole screen (once the menu is in place), under the menu's buttons.
        boardVeil_ = g->newRect({-L.shown.x, -L.shown.y, S.W, S.H}, eng::Color{1, 1, 1, 1});
        boardVeil_->name = "bbsVeil";
        boardVeil_->alpha = 0.6;
        g->insert(1, boardVeil_);
        boardVeil_->addTouchListener([](const eng::TouchEvent&) { return true; });
        boardVeil_->addTapListener([](const eng::TapEvent&) { return true; });
        // The portrait buttons begin at x 424, so a board 424 wide leaves them free to close it
        // again; 50 of the 320 height stay free below.
        board_ = S.E.newWebView("bbs", {0, 0, 424, 270});
        if (!S.settings.bbsServer.empty())
            board_->request(S.settings.bbsServer + "/bbs/");
        else
            S.E.warnOnce(
                "no bulletin-board address is set (bbsServer in settings.json); the board stays blank");
        boardOpen_ = true;
        S.adScene = "bbs";
        Shell::call(S.showBannarAd);
        Shell::call(S.hideMultiIconAd);
    }

    void toggleSoundPanel() {
        Shell::call(S.hideBannarAd);
        closeBoard();
        S.adScene = "inGame";
        if (soundOpen_) {
            closeSoundPanel();
            S.releaseTouches();
            return;
        }
        soundOpen_ = true;
        panel_ = setBGM(S, g);
    }

    // The guards test the shell's life and not this object's, so the menu has to last as long as
    // the shell while callbacks are pending.
    Shell& S;
    Layout L;
    eng::TweenHandle slide_;
    // True from hide() until the slide is reversed or the group is removed; view() uses it to tell
    // a leaving menu from one already in place.
    bool closing_ = false;
    eng::Handle<eng::WebView> board_;
    eng::Handle<eng::RectObject> boardVeil_;
    bool boardOpen_ = false;
    SoundPanel panel_;
    bool soundOpen_ = false;
};

}  // namespace

std::unique_ptr<ViewGroup> viewMenu(Shell& shell, const std::string& layout) {
    return std::make_unique<Menu>(shell, layout);
}

}  // namespace game
