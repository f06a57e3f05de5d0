/*
 * Builds a group of four black bars that border the W by H area from outside.
 */
#include "game/lib/setHidePillar.h"

namespace game {

eng::Handle<eng::Group> setHidePillar(eng::Group& parent, double W, double H) {
    auto g = parent.newGroup();
    g->x = 0;
    g->y = 0;
    const eng::Color black{0, 0, 0, 1};
    struct Bar {
        const char* name;
        eng::Rect r;
    };
    // With W 480 and H 320, "right" spans x 480 to 580 and "bottom" y 320 to 420.
    for (const Bar& b : {Bar{"top", {0, -100, W, 100}}, Bar{"bottom", {0, H, W, 100}},
                         Bar{"left", {-100, 0, 100, H}}, Bar{"right", {W, 0, 100, H}}}) {
        auto r = g->newRect(b.r, black);
        r->name = b.name;
    }
    return g;
}

}  // namespace game
