// The ending: the way out lights up, the congratulation caption and the ending music, and after
// five seconds the way back to the title, the other apps, a review request and the exit.
#include "game/lib/otherAppGroupManager.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class end : public StageScene {
public:
    explicit end(Shell& s) : StageScene(s) {}

    void exit() override {
        StageScene::exit();  // saves the record, now with game_start 0
        if (musicPlaying_) {
            S.E.audio().stop(31);
            musicPlaying_ = false;
        }
    }

protected:
    void build() override {
        S.adScene = "opening";
        Shell::call(S.hideBannarAd);
        // The ad hook is a global service: it still shows the icon row if the ending is gone.
        Shell& S = this->S;
        S.E.clock().after(5600, S.guard([&S] { Shell::call(S.showMultiIconAd); }));

        set(Field::game_start, 0);

        // The ending music follows the sound-effect switch: the last door has switched isBGM off.
        after(1500, [this] {
            if (this->S.isSE != "on") return;
            this->S.E.audio().play(this->S.sounds.bgmID, 31, -1);
            musicPlaying_ = true;
        });

        background(pic::main_a_door_open);
        auto last = picture(pic::last, 0);
        auto light = picture(pic::last_light, 0);
        auto caption = picture("img/cong_002.png", {40, 50, 400, 150}, 0);
        tween(last, alphaTo(1), during(500));
        tween(light, alphaTo(1), during(3000, 2000));
        tween(caption, alphaTo(1), during(3000, 2000));

        button("otherAppButton", "img/menu/other_001.png", "img/menu/other_001_over.png", {420, 200, 60, 60},
               [this] { newOtherAppGroup(this->S, view()); });
        button("exitButton", "img/menu/exit.png", "img/menu/exit_over.png", {420, 260, 60, 60}, [this] {
            this->S.E.alerts().show({.title = "EXIT",
                                     .message = "ゲームを終了します",
                                     .buttons = {"YES", "CANCEL"},
                                     .onAnswer = guard([this](int i) {
                                         if (i == 1) this->S.E.system().quit();
                                     })});
        });
        button("menuButton", "img/menu/menu_001.png", "img/menu/menu_001_over.png", {420, 140, 60, 60},
               [this] { askMenu(); });
        button("reviewButton", "img/menu/goal.png", "img/menu/goal_over.png", {120, 217, 100, 33},
               [this] { askReview(); });
        button("moreAppButton", "img/moreApp_15052.png", "img/moreApp_over_15052.png", {10, 217, 100, 33},
               [this] { openPromotion(); });
    }

private:
    void button(const std::string& id, const std::string& img, const std::string& over, Rect r,
                std::function<void()> action) {
        auto b = view()->newButton(id, img, over, r);
        b->name = id;
        b->alpha = 0;
        b->onRelease = [this, action = std::move(action)](const eng::TouchEvent&) {
            // On the way back to the title nothing more is offered: an alert opened now would
            // outlive the ending.
            if (leaving_) return;
            playSE(snd().button_sound, buttonChannel_.next());
            action();
        };
        tween(b, alphaTo(1), during(600, 5000));
    }

    void askMenu() {
        S.E.alerts().show({.title = "",
                           .message = "MENUに戻りますか？",
                           .buttons = {"YES", "NO"},
                           .onAnswer = guard([this](int i) {
                               if (i != 1) return;
                               leaving_ = true;
                               S.adScene = "opening";
                               Shell::call(S.hideBannarAd);
                               Shell::call(S.hideIconAd);
                               Shell::call(S.showMultiIconAd);
                               after(2000, [this] { S.E.scenes().gotoScene(to::Opening.name); });
                           })});
    }

    void askReview() {
        S.E.alerts().show(
            {.title = "thank you for playing!",
             .message = "脱出成功おめでとうございます！\n楽しんで頂けましたらとても嬉しく思います。\n"
                        "よろしければ、マーケットで評価やコメントを\n頂けると大変励みになります。\n"
                        "お疲れ様でした！",
             .buttons = {"レビューします！", "また今度！"},
             .onAnswer = guard([this](int i) {
                 if (i != 1) return;
                 // Without a package id the store link would lead nowhere.
                 if (S.settings.packageId.empty()) {
                     S.E.warnOnce("no package id is set in settings.json; the review opens no store page");
                     return;
                 }
                 S.E.system().openURL("market://details?id=" + S.settings.packageId);
             })});
    }

    void openPromotion() {
        if (S.settings.promotionUrl.empty()) {
            S.E.warnOnce("no app-promotion address is set; the more-apps button does nothing");
            return;
        }
        S.E.system().openURL(S.settings.promotionUrl + "?pcode=" + S.settings.pcode);
    }

    RotatingChannel buttonChannel_{1, 3};
    bool musicPlaying_ = false;
    bool leaving_ = false;  // the return to the title has been chosen
};

KORMATH_SCENE(end);

}  // namespace game
