// View A: the first room view and the way in from the title. Entered from the title it builds the
// item panel and lets the title picture dissolve into the room.
#include <array>

#include "game/data/itemCatalogue.h"
#include "game/getItemPanelGroup.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_a : public StageScene {
public:
    explicit main_a(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        S.adScene = "inGame";
        Shell::call(S.hideBannarAd);
        Shell::call(S.showIconAd);

        set("game_start", 1);
        // The item viewer asks for the shelf key through this; it reads the record of the game in play.
        S.getData_shelf_key = [r = rec] { return field(*r, "shelf_key"); };

        buildRoom();

        if (S.E.scenes().previousName() == "Opening")
            openingSequence();
        else
            S.backToOpeningButton->alpha = 1;

        S.pillar->toFront();
    }

private:
    void buildRoom() {
        background("img/tolvane/main_a.jpg");
        auto stone = picture("img/tolvane/main_a_stone.jpg", {107.5, 262.5, 209.5, 57.5});
        auto wet = picture("img/tolvane/main_a_wet.jpg", {198, 296, 104, 24});
        auto cloth = picture("img/tolvane/main_a_nuno.jpg", {219, 302.5, 54.5, 17.5});
        auto dug = picture("img/tolvane/main_a_horu.jpg", {209, 298.5, 84.5, 21.5});
        const int s = f("main_a_stone");
        stone->alpha = s == 1 || s == 2 ? 1 : 0;
        wet->alpha = s == 1 ? 1 : 0;
        cloth->alpha = s == 1 && f("item_nuno") != 1 ? 1 : 0;
        dug->alpha = s == 2 ? 1 : 0;

        spots_[0] = hotspot({180, 260, 135, 60});
        spots_[0].onEnded([this] { move("main_a_hole"); });
        spots_[1] = hotspot({350, 130, 80, 135});
        spots_[1].onEnded([this] { move("main_a_tubo"); });
        spots_[2] = hotspot({180, 100, 115, 150});
        spots_[2].onEnded([this] { move("main_a_door"); });
        spots_[3] = hotspot({40, 180, 110, 100});
        spots_[3].onEnded([this] { move("main_a_mini_tubo"); });

        left_ = leftArrow("main_d");
        right_ = rightArrow("main_b");
    }

    // A game has just been started or continued from the title.
    void openingSequence() {
        S.piLink = "pickUpItemViewer_kormath";
        PanelSkin skin;
        skin.backImg = "img/itemPanel_003_43248.png";
        skin.frameImg = "img/itemFrame_003_4848.png";
        // A panel left from an earlier game (the ending leaves its panel hidden) gives way.
        if (S.itemPanelHandler->exists()) S.itemPanelHandler->deletePanel();
        S.itemPanelHandler->newPanel(Json::object(), skin, itemCatalogue(), false, 300, rec, "big");

        S.itemPanelHandler->itemButton->alpha = 0;
        left_->alpha = 0;
        right_->alpha = 0;
        for (auto& h : spots_) h.enabled(false);

        auto title = fullPicture("img/title_back_101.jpg");
        tween(title, alphaTo(0), during(1600, 0, eng::Easing::InQuad));

        // These timers run on the engine clock, not the scene's: the menu button, the panel button
        // and the icon ad must come back even when the player has already left the room. Scene
        // objects are reached through handles, which are empty once the scene is gone.
        Shell& S = this->S;
        auto& clock = S.E.clock();
        const eng::TweenOptions fadeIn = during(600, 0, eng::Easing::InQuad);
        clock.after(1600, S.guard([&S, &clock, fadeIn, left = left_, right = right_] {
            clock.to(S.backToOpeningButton, alphaTo(1), fadeIn);
            clock.to(S.itemPanelHandler->itemButton, alphaTo(0.8), fadeIn);
            for (auto& arrow : {left, right})
                if (arrow) clock.to(arrow, alphaTo(0.8), fadeIn);
        }));
        std::array<eng::Handle<eng::Button>, 4> buttons;
        for (size_t i = 0; i < spots_.size(); ++i) buttons[i] = spots_[i].button();
        clock.after(2600, S.guard([&S, buttons] {
            for (auto& b : buttons)
                if (b) b->alpha = 1;  // the room becomes playable
            Shell::call(S.showIconAd);
        }));
    }

    std::array<Hotspot, 4> spots_;
    eng::Handle<eng::Button> left_, right_;
};

KORMATH_SCENE(main_a);

}  // namespace game
