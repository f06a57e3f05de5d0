/*
 * Adds a button at a fixed place in an overlay, which must not be empty, and ties the overlay's
 * removal to it.
 */
#include "game/lib/pekeButton.h"

#include "game/shell.h"

namespace game {

eng::Handle<eng::Button> addPekeButton(Shell& S, eng::Handle<eng::Group> overlay, double alpha) {
    auto peke = overlay->newButton("pekeButton", "img/remove_002_4848.png", "img/remove_002_over_4848.png",
                                   {390, 5, 48, 48});
    peke->name = "pekeButton";
    peke->alpha = alpha;
    eng::Handle<eng::Button> self = peke;
    eng::Handle<eng::Group> closing = overlay;
    peke->onEvent = [&S](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Began) S.playSE(S.sounds.button_sound, 29);
    };
    // Both handles are tested because either object may be gone by then; a release outside the
    // button leaves the overlay open.
    peke->onRelease = [self, closing](const eng::TouchEvent& e) {
        if (self && self->contentBounds().contains({e.x, e.y}) && closing) closing->removeSelf();
    };
    return peke;
}

}  // namespace game
