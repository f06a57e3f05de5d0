#pragma once
// The item panel: the sliding strip of held items at the bottom of the screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/record.h"

namespace game {

struct Shell;
struct ItemEntry;  // catalogue entry (data/itemCatalogue.h)

struct PanelSkin {
    std::string backImg;
    std::string frameImg;
    double w = 0;  // extra background width
};

class ItemPanelHandler {
public:
    virtual ~ItemPanelHandler() = default;
    // Builds the panel (hidden, nothing selected). Arguments in the game's order: options (not
    // read), skin, the item table with its debug flag, speed (not read), the record whose `item`
    // list holds the holding values, the size word ("big").
    virtual eng::Handle<eng::Group> newPanel(const Json& options, const PanelSkin& skin,
                                             const std::vector<ItemEntry>& items, bool debugMode,
                                             double speed, Record holding, const std::string& size) = 0;
    // Shows and refreshes the panel from the record's holding values.
    virtual void view(Record holding) = 0;
    virtual void hide() = 0;
    virtual int getSelectItem() const = 0;
    virtual void deletePanel() = 0;
    virtual bool exists() const = 0;
    virtual bool isOpen() const = 0;
    // Item numbers whose buttons are showing (for dumps).
    virtual std::vector<int> held() const = 0;
    // The toggle button of the current panel (empty before the first newPanel).
    eng::Handle<eng::Button> itemButton;
};

std::unique_ptr<ItemPanelHandler> getItemPanelGroup(Shell& shell);

}  // namespace game
