// The title: start a new game, continue the saved one, hints, other apps, more apps, exit.
#include "game/data/initSaveDataT.h"
#include "game/lib/birdBox.h"
#include "game/lib/helpGroupManager.h"
#include "game/lib/otherAppGroupManager.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"
#include "game/shell.h"

namespace game {

// Builds the title view, finds out whether a game was saved, and leads on to the first room, a
// popup, a web page or the exit. create reads the saved game_start once into gameStart_, which
// later decides whether starting asks before erasing and whether continuing does anything. Buttons
// share one release handler that plays the click and then runs the button's own action. Both ways
// into the game end in enterRoom, which leaves this scene, so work that must outlast the title
// captures the shell or the engine instead of this.
class Opening : public eng::Scene {
public:
    explicit Opening(Shell& s) : S(s) {}

    void create(const eng::SceneParams&) override {
        eng::Engine& E = engine();
        // Was there a scene before this one? (The manager may or may not count us as current yet.)
        auto& sm = E.scenes();
        // If the current name is already "Opening", the scene before it is the previous one:
        // current "Opening" with previous "main_a" gives "main_a". An empty result means the first
        // title.
        const std::string before = sm.currentName() == "Opening" ? sm.previousName() : sm.currentName();
        const bool firstTitle = before.empty();

        S.adScene = "opening";

        // The loading cover goes once the title is up; it is the shell's, so this does not depend
        // on the title still being shown.
        E.clock().after(1000, S.guard([&S = S] {
            // Tested when the timer fires and again when the fade completes, since the cover may
            // have been dropped in either interval.
            if (!S.nowLoading) return;
            eng::TweenProps p;
            p.alpha = 0;
            eng::TweenOptions o;
            o.time = 400;
            o.onComplete = S.guard([&S] {
                if (S.nowLoading) S.nowLoading->removeSelf();
                S.nowLoading.reset();
            });
            S.E.clock().to(S.nowLoading, p, o);
        }));

        auto saved = S.birdBox->getValue("kormathData");
        // No saved record, or one without a numeric game_start, gives 0 and so counts as no game
        // to continue.
        gameStart_ = saved ? field(*saved, "game_start") : 0;

        // The crickets sound once for every title shown, even when the player has already left it.
        E.clock().after(1000, S.guard([&S = S] {
            // The setting is read when the timer fires, so a change made during that second still
            // counts.
            if (S.isBGM == "on") S.E.audio().play(S.sounds.korogiSound, 25);
        }));

        if (S.white_back) fade(S.white_back, 0, 1000, eng::Easing::Linear);

        auto v = view();
        v->newImageRect("img/title_back_101.jpg", {0, 0, S.W, S.H});
        auto start = button("startButton", "img/bt_start_000_15052.png", "img/bt_start_001_15052.png",
                            {5, 217, 100, 33}, [this] { onStart(); });
        auto cont = button("continueButton", "img/bt_continue_000_15052.png", "img/bt_continue_001_15052.png",
                           {110, 217, 100, 33}, [this] { onContinue(); });
        auto more = button("moreAppButton", "img/moreApp_15052.png", "img/moreApp_over_15052.png",
                           {215, 217, 100, 33}, [this] { onMoreApps(); });
        auto help = button("helpButton", "img/menu/help_001.png", "img/menu/help_001_over.png",
                           {420, 110, 60, 60}, [this] { helpGroupManager(S); });
        auto other = button("otherAppButton", "img/menu/other_001.png", "img/menu/other_001_over.png",
                            {420, 170, 60, 60}, [this] { otherAppGroupManager(S); });
        auto exitB = button("exitButton", "img/menu/exit.png", "img/menu/exit_over.png", {420, 230, 60, 60},
                            [this] { onExit(); });
        auto badge = v->newImageRect("img/other_app/new001.png", {395, 160, 35, 35});
        badge->alpha = 0;
        badge->name = "badge";
        // Added last so that it lies over the background, the buttons and the badge when it starts
        // out black.
        auto cover = v->newImageRect("img/black_back.jpg", {0, 0, S.W, S.H});
        cover->setReferencePoint(eng::RefPoint::Center);
        cover->alpha = 0;
        cover->name = "blackCover";

        for (auto& b : {start, cont, more}) fade(b, 1, 600, eng::Easing::InOutQuad);
        for (auto& b : {help, other, exitB}) fade(b, 0.6, 600, eng::Easing::InOutQuad);
        double badgeDelay = 1800;
        if (!firstTitle) {
            cover->alpha = 1;
            fade(cover, 0, 600, eng::Easing::InOutQuad);
            badgeDelay = 1300;
        }
        // Counted from here, the badge reaches 0.8 after 1800 + 800 = 2600 ms on the first title
        // and after 1300 + 800 = 2100 ms on a later one.
        fade(badge, 0.8, 800, eng::Easing::InOutQuad, badgeDelay);
    }

private:
    // The button starts at alpha 0 and stays invisible until create fades it in.
    eng::Handle<eng::Button> button(const std::string& id, const std::string& img, const std::string& over,
                                    eng::Rect r, std::function<void()> action) {
        auto b = view()->newButton(id, img, over, r);
        b->alpha = 0;
        b->name = id;
        b->onEvent = [this, b, action = std::move(action)](const eng::TouchEvent& e) {
            // Only a release inside the button counts, so sliding the finger off cancels the
            // press.
            if (e.phase != eng::TouchPhase::Ended || !b->contentBounds().contains({e.x, e.y})) return;
            // Played before the action, which may destroy this scene and the members used here.
            S.playSE(S.sounds.button_sound, S.sChannel[buttonChannel_.next()]);
            // The local copy keeps the callable alive if leaving the title destroys the button,
            // and this handler with it, in mid-call.
            auto run = action;  // the action may leave the title
            run();
        };
        return b;
    }

    void fade(eng::Handle<eng::DisplayObject> obj, double alpha, double ms, eng::Easing easing,
              double delay = 0) {
        eng::TweenProps p;
        p.alpha = alpha;
        eng::TweenOptions o;
        o.time = ms;
        o.delay = delay;
        o.easing = easing;
        engine().clock().to(obj, p, o);
    }

    void onStart() {
        // With no started game there is nothing to lose, so the question is skipped.
        if (gameStart_ != 1) {
            newGame();
            return;
        }
        engine().alerts().show({"START",
                                "SAVEデータがありますが、消去して最初から始めますか？",
                                {"YES", "NO"},
                                guard([this](int i) {
                                    // 1 is the first label, YES; another answer leaves the saved
                                    // game alone.
                                    if (i == 1) newGame();
                                })});
    }

    void onContinue() {
        // Without a started game the tap gives the click sound and nothing else.
        if (gameStart_ == 1) enterRoom();
    }

    void newGame() {
        // Must come before enterRoom, because the first view takes its record from the file.
        kormathInit(*S.birdBox);
        enterRoom();
    }

    // The first view is built afresh and reads the record from the file.
    void enterRoom() {
        Shell& s = S;  // this title is gone once the move is made
        auto& sm = engine().scenes();
        // Removed before the move so that an instance left from an earlier visit is not shown
        // again with its old state.
        sm.removeScene("main_a");
        sm.gotoScene("main_a");
        Shell::call(s.hideMultiIconAd);
    }

    void onMoreApps() {
        const std::string& url = S.settings.promotionUrl;
        if (url.empty()) {
            engine().warnOnce(
                "no app-promotion address is set in settings.json; the more-apps button does nothing");
            return;
        }
        // Keeps a query the address already has: "page" becomes "page?pcode=..." while "page?a=1"
        // becomes "page?a=1&pcode=...".
        const char* sep = url.find('?') == std::string::npos ? "?" : "&";
        engine().system().openURL(url + sep + "pcode=" + S.settings.pcode);
    }

    void onExit() {
        // The callback captures the engine alone, so it needs nothing from the title when the
        // answer comes.
        engine().alerts().show({"EXIT", "ゲームを終了します", {"YES", "CANCEL"}, [&E = engine()](int i) {
                                    if (i == 1) E.system().quit();
                                }});
    }

    Shell& S;
    // 1 when the saved record holds a started game; set in create and not updated by newGame,
    // which leaves the title anyway.
    int gameStart_ = 0;
    RotatingChannel buttonChannel_{1, 3};
};

KORMATH_SCENE(Opening);

}  // namespace game
