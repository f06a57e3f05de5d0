#include "game/lib/helpGroupManager.h"

#include <algorithm>

#include "game/getArrowGroup.h"
#include "game/lib/monkeySlider.h"
#include "game/lib/pekeButton.h"
#include "game/shell.h"

namespace game {

namespace {

struct HelpPage {
    const char* picture;
    const char* text;
    eng::Rect textBox;  // left, top, width, height
};

// The leading spaces of the "ボタン" lines leave room for the two small icons of page 1.
const HelpPage kPages[3] = {
    {"img/help_1.jpg",
     "     ボタン\nアイテムリストが開きます。\n     ボタン\nMENUとBBSに行く事が出来ます。",
     {120, 180, 300, 200}},
    {"img/help_2.jpg",
     "〇アイテムの使い方\nアイテムリストから使用したいアイテムを一回タップする事でセレクト状態になります。"
     "その状態で使用したい箇所をタップして下さい。",
     {240 - 150, 230 - 50, 300, 100}},
    {"img/help_3.jpg",
     "アイテムを二回タップすると、拡大出来ます。\n別のアイテムと合成したい時やアイテムを良く調べたい時に使用"
     "します。",
     {240 - 150, 230 - 50, 300, 100}},
};

const char* const kPageNames[3] = {"viewGroup000", "viewGroup001", "viewGroup002"};

eng::Handle<eng::Group> buildPage(Shell& S, eng::Group& overlay, int i) {
    auto p = overlay.newGroup();
    p->name = kPageNames[i];
    p->x = i * S.W;
    p->y = -10;
    auto back = p->newImageRect("img/back_004.png", {240 - 200, 140 - 122.5, 400, 245});
    back->name = "backGround";
    auto view = p->newImageRect(kPages[i].picture, {240 - 106.5, 100 - 71, 213, 142});
    view->name = "view";
    const auto& r = kPages[i].textBox;
    auto text = p->newText(kPages[i].text, r.x, r.y, r.w, r.h, "system", 14);
    text->name = "text";
    text->color = {20 / 255.0, 20 / 255.0, 20 / 255.0, 1};
    if (i == 0) {
        // The icons sit in the leading spaces of the two "ボタン" lines. How wide five spaces are
        // depends on the font: where they are narrower than the icon leaves room for, the icons move
        // left so that they end a point before the first glyph (and never further than the page's
        // margin allows).
        double left = 116;
        if (const auto& measure = eng::textMeasure()) {
            const double spaces = measure("system", 14, "     ");
            if (spaces > 0) left = std::clamp(r.x + spaces - 1 - 24, 100.0, 116.0);
        }
        auto v2 = p->newImageRect("img/panelButton_001_4848.png", {left, 176, 24, 24});
        v2->name = "view2";
        v2->alpha = 0.8;
        auto v3 = p->newImageRect("img/modoru_4848.png", {left, 211, 24, 24});
        v3->name = "view3";
        v3->alpha = 0.8;
    }
    return p;
}

}  // namespace

eng::Handle<eng::Group> newHelpGroup(Shell& S, eng::Handle<eng::Group> parent) {
    auto& host = parent ? *parent : S.E.stage();
    auto overlay = host.newGroup();
    overlay->name = "helpGroup";

    auto veil = overlay->newRect({0, 0, S.W, S.H}, eng::Color{0, 0, 0, 180.0 / 255.0});
    veil->name = "veil";
    veil->alpha = 0.8;
    veil->addTouchListener([](const eng::TouchEvent&) { return true; });
    veil->addTapListener([](const eng::TapEvent&) { return true; });

    std::vector<eng::Handle<eng::Group>> viewGroupSet;
    for (int i = 0; i < 3; ++i) viewGroupSet.push_back(buildPage(S, *overlay, i));

    auto slider = newMonkeySlider(S, overlay, viewGroupSet, 1);
    auto turn = slider.turn;
    getArrowGroup(
        S, overlay, [turn] { turn("prev"); }, [turn] { turn("next"); });

    addPekeButton(S, overlay, 0.8);
    return overlay;
}

void helpGroupManager(Shell& S) {
    eng::Handle<eng::Group> view;
    if (auto* scene = S.E.scenes().current()) view = scene->view();
    newHelpGroup(S, view);
}

}  // namespace game
