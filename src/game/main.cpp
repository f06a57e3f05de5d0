// Start-up: the shared services, the save records, the sound bank, the permanent layers of the
// screen, and half a second later the title.
#include "game/android/hardKeyListener.h"
#include "game/data/initSaveDataT.h"
#include "game/getItemPanelGroup.h"
#include "game/lib/birdBox.h"
#include "game/lib/setAd.h"
#include "game/lib/setHidePillar.h"
#include "game/lib/setScreenCutter.h"
#include "game/scene/stageScene.h"
#include "game/shell.h"
#include "game/viewMenu.h"

namespace game {

namespace {

// A line of narration: 300 x 50 in the system font, top-left at (240, 20), hidden, type "sceneMes".
eng::Handle<eng::Text> sceneMesLabel(eng::Group& stage, const char* name, double size) {
    auto t = stage.newText("", 240, 20, 300, 50, "system", size);
    t->setReferencePointKeepXY(eng::RefPoint::TopLeft);
    t->x = 240;
    t->y = 20;
    t->alpha = 0;
    t->type = "sceneMes";
    t->name = name;
    return t;
}

// What the game adds to the engine's state dump.
void dumpGame(Shell& S, nlohmann::json& out) {
    auto* stage = dynamic_cast<StageScene*>(S.E.scenes().current());
    out["record"] = (stage && stage->record()) ? *stage->record() : nlohmann::json(nullptr);

    nlohmann::json panel = {{"exists", false}, {"open", false}, {"held", nlohmann::json::array()}};
    int selected = 0;
    if (S.itemPanelHandler) {
        panel["exists"] = S.itemPanelHandler->exists();
        panel["open"] = S.itemPanelHandler->isOpen();
        panel["held"] = S.itemPanelHandler->held();
        selected = S.itemPanelHandler->getSelectItem();
    }
    out["selectedItem"] = selected;
    out["panel"] = panel;
    out["viewerItem"] = S.pickUpImgGroup ? S.pickUpItemNum : 0;
    out["message"] = {{"text", S.gameTextZone->text}, {"alpha", S.gameTextZone->alpha}};
    out["itemText"] = {{"text", S.itemText->text}, {"alpha", S.itemText->alpha}};
    out["isSE"] = S.isSE;
    out["isBGM"] = S.isBGM;
    out["adScene"] = S.adScene;
}

}  // namespace

std::unique_ptr<Shell> boot(eng::Engine& e) {
    auto shell = std::make_unique<Shell>(e);
    Shell& S = *shell;
    eng::Group& stage = e.stage();

    // 1. The back key is ours from the start.
    hardKeyListener(S);

    // 2.
    S.lang = "ja";
    S.platformName = e.system().platformName();
    S.W = e.contentWidth();
    S.H = e.contentHeight();
    S.settings = Settings::load(e.assetPath("settings.json"));

    // 3. The store and the panel's handle (the panel itself is built by the first view).
    S.birdBox = std::make_unique<BirdBox>(e.files());
    // The player hears of a failed save once per run (the reason is in the log); later saves try
    // again, and the old file stays as it was.
    S.birdBox->setFirstWriteFailureHandler(S.guard([&S](const std::string&) {
        S.E.alerts().show({"セーブできませんでした",
                           "記録を保存できませんでした。\n空き容量と保存先を確かめてください。\n"
                           "このあとも移動のたびに保存を試みます。",
                           {"OK"},
                           [](int) {}});
    }));
    S.itemPanelHandler = getItemPanelGroup(S);

    // 4. The message strip and the item text.
    S.gameTextZone = sceneMesLabel(stage, "gameTextZone", 16);

    S.gameTextBack = stage.newRect({0, 0, S.W, 70}, {0, 0, 0, 1});
    S.gameTextBack->setReferencePoint(eng::RefPoint::TopCenter);
    S.gameTextBack->alpha = 0;
    S.gameTextBack->name = "gameTextBack";

    S.itemText = sceneMesLabel(stage, "itemText", 14.5);

    // 5. The touch blocker, open to touches until a scene raises it.
    S.no_click = setScreenCutter(stage, 0, 0, S.W, S.H, {0, 0, 0, 0});
    S.no_click->alpha = 0;
    S.no_click->name = "no_click";

    // 6.
    ensureSaveRecords(*S.birdBox);

    // 7. The sound bank, loaded once.
    for (const auto& entry : kSoundTable) S.sounds.*(entry.member) = e.audio().load(std::string(entry.file));

    // 8. Channels, all at full volume.
    S.seChannel = 1;
    S.natureChannel = 2;
    S.biyoyonChannel = 3;
    S.hippariChannel = 4;
    for (int i = 1; i <= eng::kChannels; ++i) {
        S.sChannel[i] = i;
        e.audio().setVolume(i, 1);
    }

    // 9.
    S.isSE = "on";
    S.isBGM = "on";

    // 10. The crickets: now and then, only while the ambient sound is on (the sound effects switch
    // does not matter here).
    S.korogiTimer = e.clock().every(6000, S.guard([&S] {
        if (S.isBGM != "on") return;
        if (S.E.clock().random(1, 5) == 1) S.E.audio().play(S.sounds.korogiSound, 25);
    }));

    // 11.
    e.scenes().setPurgeOnSceneChange(true);
    e.system().hideStatusBar();
    e.system().keepAwake(true);
    registerScenes(S);

    // 12.
    S.baseBackGround = stage.newRect({-20, -20, S.W + 40, S.H + 40}, {0, 0, 0, 1});
    S.baseBackGround->name = "baseBackGround";
    S.pillar = setHidePillar(stage, S.W, S.H);
    S.pillar->name = "pillar";

    // 13.
    S.viewGroup = viewMenu(S, "portrait");
    S.isViewMunu = false;

    // 14. The menu button opens and closes the menu.
    S.backToOpeningButton = stage.newButton("backButton", "img/modoru_4848.png", "img/modoru_over_4848.png",
                                            {S.W - 55, 120 - 55, 55, 55});
    S.backToOpeningButton->setReferencePoint(eng::RefPoint::BottomRight);
    S.backToOpeningButton->alpha = 0;
    S.backToOpeningButton->name = "backToOpeningButton";
    S.backToOpeningButton->onRelease = S.guard([&S](const eng::TouchEvent&) {
        S.playSE(S.sounds.button_sound, 29);
        if (!S.viewGroup) return;
        if (!S.isViewMunu)
            S.viewGroup->view();
        else
            S.viewGroup->hide();
    });

    // 15. The loading cover, until the title takes it away.
    S.nowLoading = stage.newRect({0, 0, S.W, S.H}, {0, 0, 0, 1});
    S.nowLoading->setReferencePoint(eng::RefPoint::Center);
    S.nowLoading->name = "nowLoading";
    S.nowLoading->addTouchListener([](const eng::TouchEvent&) { return true; });
    S.nowLoading->addTapListener([](const eng::TapEvent&) { return true; });

    // 16.
    S.bootTimers.push_back(e.clock().after(500, S.guard([&S] {
        S.E.scenes().gotoScene("Opening", {eng::Transition::Effect::CrossFade, 100});
    })));

    // 17. The permanent layers, bottom to top.
    eng::Handle<eng::Group> sceneLayer = e.sceneLayer();
    for (eng::Handle<eng::DisplayObject> layer :
         {eng::Handle<eng::DisplayObject>(S.itemText), eng::Handle<eng::DisplayObject>(S.baseBackGround),
          eng::Handle<eng::DisplayObject>(sceneLayer), eng::Handle<eng::DisplayObject>(S.gameTextBack),
          eng::Handle<eng::DisplayObject>(S.gameTextZone),
          eng::Handle<eng::DisplayObject>(S.backToOpeningButton), eng::Handle<eng::DisplayObject>(S.no_click),
          eng::Handle<eng::DisplayObject>(S.pillar), eng::Handle<eng::DisplayObject>(S.nowLoading)}) {
        if (layer) stage.insert(layer);
    }

    // 18. Advertising.
    S.webAdView.clear();
    S.adScene = "opening";
    setAd(S);

    // 19.
    S.bootTimers.push_back(e.clock().after(500, S.guard([&S] {
        Shell::call(S.hideBannarAd);
        Shell::call(S.hideIconAd);
        Shell::call(S.showMultiIconAd);
    })));

    e.setDumpExtension(S.guard([&S](nlohmann::json& out) { dumpGame(S, out); }));
    return shell;
}

}  // namespace game
