#pragma once
// The 35 items of the stage: number, pick-up flag, panel slot, panel image, close-up image and size,
// and what the item viewer does with the close-up.
#include <string>
#include <vector>

#include "game/data/names.h"

namespace game {

constexpr int kItemCount = 35;

// What the item viewer offers on an item's close-up.
enum class ViewerKind {
    Plain,        // the image only
    Text,         // a tap on the image shows a one-line description
    Interactive,  // oiler, book, oil can: several zones and a state of their own
    Combination,  // one tap or one applied item changes the holding values
};

struct ItemEntry {
    int num = 0;              // 1..35, index into the record's `item` list
    std::string flag;         // pick-up flag field of the record ("item_nipper", ...)
    int frameNum = 0;         // slot in the panel, 1..10
    std::string img;          // panel image, 48 x 48
    std::string closeUp;      // close-up image (state 1 for the memo and the small box)
    double w = 200, h = 200;  // close-up size
    ViewerKind viewer = ViewerKind::Plain;
    // Description shown by a tap on a Text close-up, and the left edge that centres it.
    std::string description;
    double descriptionX = 0;
};

// The catalogue in item-number order (entry 0 is item 1).
const std::vector<ItemEntry>& itemCatalogue();
// Entry of item n (1..35); an empty entry (num 0) for any other number.
const ItemEntry& catalogueEntry(int n);
inline const ItemEntry& catalogueEntry(Item i) { return catalogueEntry(number(i)); }
// Close-up image of item n in the given holding value (the memo and the small box change theirs).
std::string closeUpImage(int n, int holding);

}  // namespace game
