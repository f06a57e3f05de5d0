#include "game/standAloneItem.h"

#include <memory>

#include "game/shell.h"

namespace game {

eng::Handle<eng::Group> standAloneItem(Shell& shell, const std::string& image, double w, double h) {
    eng::Engine& E = shell.E;
    // In front of everything on the display.
    eng::Handle<eng::Group> g = E.stage().newGroup();
    g->name = "standAloneItem";

    // The dark cover swallows every touch and tap, so nothing under the pick-up reacts.
    auto cover = g->newRect({0, 0, shell.W, shell.H}, {50 / 255.0, 50 / 255.0, 50 / 255.0, 50 / 255.0});
    cover->alpha = 0.7;
    cover->name = "screen";
    cover->addTouchListener([](const eng::TouchEvent&) { return true; });
    cover->addTapListener([](const eng::TapEvent&) { return true; });

    auto img = g->add<eng::ImageRect>(image, w, h);
    img->x = 240;
    img->y = 140;
    img->name = "img";

    // The picture starts listening a moment later, so the tap that picked the item up cannot also
    // close it.
    Shell* s = &shell;
    E.clock().after(10, shell.guard([s, img, g] {
        if (!img) return;  // already removed
        img->addTapListener([s, g](const eng::TapEvent& e) {
            if (e.numTaps == 1) {
                s->E.audio().stop(30);
                if (s->gameTextZone) s->gameTextZone->text = "";
                if (g) g->removeSelf();
            }
            return true;
        });
    }));
    return g;
}

}  // namespace game
