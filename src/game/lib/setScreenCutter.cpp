/*
 * Adds a rectangle whose listeners return true, so touches and taps go no further.
 */
#include "game/lib/setScreenCutter.h"

namespace game {

eng::Handle<eng::RectObject> setScreenCutter(eng::Group& parent, double left, double top, double width,
                                             double height, eng::Color fill) {
    auto r = parent.newRect({left, top, width, height}, fill);
    r->addTouchListener([](const eng::TouchEvent&) { return true; });
    r->addTapListener([](const eng::TapEvent&) { return true; });
    // False lets touches through at alpha 0, so alpha switches the block.
    r->isHitTestable = false;
    return r;
}

}  // namespace game
