#pragma once
// The item viewer: the close-up of one held item, opened from the item panel. The panel loads the
// viewer module named in the shell's `piLink` and keeps what its constructor returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/itemCatalogue.h"
#include "game/record.h"

namespace game {

struct Shell;

class ItemViewer {
public:
    virtual ~ItemViewer() = default;
    // Entry n (1..35) opens item n's close-up, replacing any close-up that is open; entry 0 does
    // nothing.
    std::vector<std::function<void()>> viewItem;
};

// A viewer module's constructor: the item table (with the debug flag that makes tap zones visible)
// and the record whose `item` list the close-ups read and change.
using ViewerConstructor = std::function<std::unique_ptr<ItemViewer>(
    Shell&, const std::vector<ItemEntry>& items, bool debugMode, Record holding)>;

// The viewer module of that name, or nullptr when there is none.
const ViewerConstructor* findViewerModule(const std::string& name);

// The game's viewer module.
std::unique_ptr<ItemViewer> pickUpItemViewer_kormath(Shell& shell, const std::vector<ItemEntry>& items,
                                                     bool debugMode, Record holding);

}  // namespace game
