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

        set(Field::game_start, 1);
        // The item viewer asks for the shelf key through this; it reads the record of the game in play.
        S.getData_shelf_key = [r = rec] { return field(*r, std::string(fieldName(Field::shelf_key))); };

        background(pic::main_a);
        stone_ = picture(pic::main_a_stone);
        wet_ = picture(pic::main_a_wet);
        cloth_ = picture(pic::main_a_nuno);
        dug_ = picture(pic::main_a_horu);

        spots_ = {spot("hole", {180, 260, 135, 60}).onTap(go(to::main_a_hole)),
                  spot("jar", {350, 130, 80, 135}).onTap(go(to::main_a_tubo)),
                  spot("door", {180, 100, 115, 150}).onTap(go(to::main_a_door)),
                  spot("smallJar", {40, 180, 110, 100}).onTap(go(to::main_a_mini_tubo))};
        left_ = leftArrow(to::main_d);
        right_ = rightArrow(to::main_b);

        if (previousScene() == "Opening")
            openingSequence();
        else
            S.backToOpeningButton->alpha = 1;

        S.pillar->toFront();
    }

    void refresh() override {
        const int s = f(Field::main_a_stone);
        show(stone_, s == 1 || s == 2);
        show(wet_, s == 1);
        show(cloth_, s == 1 && !taken(Item::nuno));
        show(dug_, s == 2);
    }

private:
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

        auto title = picture("img/title_back_101.jpg", {0, 0, S.W, S.H});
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

    eng::Handle<eng::ImageRect> stone_, wet_, cloth_, dug_;
    std::array<Spot, 4> spots_;
    eng::Handle<eng::Button> left_, right_;
};

KORMATH_SCENE(main_a);

}  // namespace game
