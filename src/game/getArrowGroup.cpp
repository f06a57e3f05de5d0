/*
 * Builds two image buttons that differ in side, pictures and handler. Both handlers are moved into
 * the buttons' release listeners, while the shell is held by reference and must outlive them.
 */
#include "game/getArrowGroup.h"

#include "game/shell.h"

namespace game {

namespace {

eng::Handle<eng::Button> arrow(Shell& S, eng::Group& g, const std::string& id, const std::string& img,
                               const std::string& over, double left, std::function<void()> act) {
    auto b = g.newButton(id, img, over, {left, 100, 45, 60});
    b->name = id == "arrowLeftButton" ? "leftButton" : "rightButton";
    eng::Handle<eng::Button> self = b;
    b->onEvent = [&S](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Began) S.playSE(S.sounds.button_sound, 29);
    };
    // A finger that slides off before lifting cancels the press: the handler runs only if the
    // button still exists and the release lies within its bounds.
    b->onRelease = [self, act = std::move(act)](const eng::TouchEvent& e) {
        if (self && self->contentBounds().contains({e.x, e.y}) && act) act();
    };
    b->addTapListener([](const eng::TapEvent&) { return true; });
    return b;
}

}  // namespace

eng::Handle<eng::Group> getArrowGroup(Shell& S, eng::Handle<eng::Group> parent, std::function<void()> onLeft,
                                      std::function<void()> onRight) {
    // With an empty parent handle the group goes on the stage instead.
    auto g = parent ? parent->newGroup() : S.E.stage().newGroup();
    g->name = "arrowGroup";
    arrow(S, *g, "arrowLeftButton", "img/arrowLeft.png", "img/arrowLeft_over.png", 50, std::move(onLeft));
    arrow(S, *g, "arrowRightButton", "img/arrowRight.png", "img/arrowRight_over.png", 380,
          std::move(onRight));
    return g;
}

}  // namespace game
