#pragma once
// The application shell: every service and switch that the scenes share, created once at start-up
// and kept under the names the game's modules know them by.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/record.h"
#include "game/settings.h"
#include "game/sounds.h"

namespace game {

class BirdBox;
class ItemPanelHandler;
class ViewGroup;
class ItemViewer;

// Optional parts of the shell (the panel, the menu, the viewer) are reached through these handles.
struct Shell {
    explicit Shell(eng::Engine& e);
    ~Shell();
    eng::Engine& E;

    std::string lang = "ja";
    std::string platformName;
    double W = 480, H = 320;

    std::unique_ptr<BirdBox> birdBox;
    std::unique_ptr<ItemPanelHandler> itemPanelHandler;

    eng::Handle<eng::Text> gameTextZone;
    eng::Handle<eng::RectObject> gameTextBack;
    eng::Handle<eng::Text> itemText;
    eng::Handle<eng::RectObject> no_click;

    SoundBank sounds;
    int seChannel = 1, natureChannel = 2, biyoyonChannel = 3, hippariChannel = 4;
    std::vector<int> sChannel;  // index 1..32 (entry 0 unused)

    std::string isSE = "on";
    std::string isBGM = "on";
    eng::TimerHandle korogiTimer;

    eng::Handle<eng::RectObject> baseBackGround;
    eng::Handle<eng::Group> pillar;
    std::unique_ptr<ViewGroup> viewGroup;
    bool isViewMunu = false;
    eng::Handle<eng::Button> white_back;
    eng::Handle<eng::Button> backToOpeningButton;
    eng::Handle<eng::RectObject> nowLoading;

    std::vector<eng::Handle<eng::WebView>> webAdView;
    std::string adScene = "opening";
    std::function<void()> showBannarAd, hideBannarAd, showIconAd, hideIconAd, showMultiIconAd,
        hideMultiIconAd;

    // The item viewer module the panel loads ("pickUpItemViewer_kormath" once view A has set it).
    std::string piLink;
    // The open item close-up, or empty.
    eng::Handle<eng::Group> pickUpImgGroup;
    int pickUpItemNum = 0;  // `itemNum` of pickUpImgGroup

    // Defined by view A on every creation: the live record's `shelf_key`.
    std::function<int()> getData_shelf_key;

    Settings settings;

    // The sparkle sheet's suffix ("" or "@2x"), chosen by view D when it builds the sparkle.
    std::string spriteSuffix;

    // Shared operations.
    void playSE(eng::SoundId s, int channel);  // only while isSE is "on"
    void showMessage(const std::string& text, double x, double y, double strength = 0.6);
    void hideMessage(double ms = 300);
    void showItemText(const std::string& text, double x);
    void hideItemText(bool atOnce = false);
    void blockTouches();
    void releaseTouches();
    // Runs an ad hook if the advertising set-up has defined it.
    static void call(const std::function<void()>& hook) {
        if (hook) hook();
    }

    // Wraps a callback so that it runs only while the shell exists (for timers that outlive scenes).
    template <class F>
    auto guard(F fn) {
        return [w = life_.watch(), fn = std::move(fn)](auto&&... args) {
            if (!w.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }

    // Timers of start-up (the move to the title, the ad timer); cancelled with the shell.
    std::vector<eng::TimerHandle> bootTimers;

private:
    eng::LifeToken life_;
};

// Start-up: builds the shell on the engine and issues the move to the title.
std::unique_ptr<Shell> boot(eng::Engine& e);

}  // namespace game
