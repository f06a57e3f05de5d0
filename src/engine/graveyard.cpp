/*
 * Keeps removed objects alive in one process-wide store until emptyGraveyard() destroys them, so
 * code still running on an object can finish first. Null pointers are ignored.
 */
#include "engine/graveyard.h"

#include <vector>

#include "engine/display.h"

namespace eng {

namespace {
struct Graveyard {
    std::vector<std::unique_ptr<DisplayObject>> objects;
    std::vector<std::shared_ptr<void>> others;
};
Graveyard& graveyard() {
    static Graveyard g;
    return g;
}
}  // namespace

void buryLater(std::unique_ptr<DisplayObject> obj) {
    if (obj) graveyard().objects.push_back(std::move(obj));
}

void buryLaterAny(std::shared_ptr<void> obj) {
    if (obj) graveyard().others.push_back(std::move(obj));
}

void emptyGraveyard() {
    Graveyard& g = graveyard();
    // Destructors may bury more; keep going until nothing is left.
    while (!g.objects.empty() || !g.others.empty()) {
        // Moved to locals before clearing, so a destructor that buries another object appends to
        // the store, not to the vector being destroyed.
        auto objs = std::move(g.objects);
        auto others = std::move(g.others);
        g.objects.clear();
        g.others.clear();
        objs.clear();
        others.clear();
    }
}

size_t graveyardSize() { return graveyard().objects.size() + graveyard().others.size(); }

}  // namespace eng
