/*
 * Turns a compile-time table of items into the entries that the panel and its viewer read. The
 * compiler checks the table's order, because an item's number also gives its position and nothing
 * searches for it. The first lookup builds the entries, and later calls share that one list.
 * Close-up images come from it too, except for two items whose image depends on their holding
 * value.
 */
#include "game/data/itemCatalogue.h"

#include "game/data/names.h"

namespace game {

namespace {

const char* const kDir = "img/tolvane/";

// Holds plain pointers and numbers, so that the table can be constexpr and its order checked;
// strings are made later, in build().
struct Row {
    Item item;  // its pick-up flag is the item's name
    // Items may share a slot: kobin and kobin_water both name 5, so their panel images lie at the
    // same place.
    int slot;
    const char* mini;   // panel image, without folder
    const char* large;  // close-up image, without folder
    double w;
    ViewerKind viewer;
    const char* description = "";
    // Shrinks as the text grows, to keep it centred: 225 for two characters, 160 for twelve.
    double descriptionX = 0;
};

using V = ViewerKind;
using I = Item;

// One row per item, in item-number order.
constexpr Row kRows[kItemCount] = {
    {I::nipper, 9, "item_mini_penti.png", "item_penti.png", 200, V::Plain},
    {I::harigane, 2, "item_mini_harigane.png", "item_harigane.png", 300, V::Text, "針金だ", 215},
    {I::oiler, 3, "item_mini_oiler.png", "item_oiler.png", 300, V::Interactive},
    {I::kobin, 5, "item_mini_grass.png", "item_grass.png", 200, V::Combination},
    {I::kobin_water, 5, "item_mini_grass_water.png", "item_grass_water.png", 200, V::Plain},
    {I::door_knob, 4, "item_mini_door_knob.png", "item_door_knob.png", 200, V::Plain},
    {I::syarin, 4, "item_mini_syarin.png", "item_syarin.png", 200, V::Plain},
    {I::metal, 8, "item_mini_metal.png", "item_metal.png", 300, V::Text, "丈夫そうな鉄の板だ", 175},
    {I::book, 1, "item_mini_book.png", "item_book.png", 300, V::Interactive},
    {I::dennkyuu, 4, "item_mini_dennkyuu.png", "item_dennkyuu.png", 200, V::Plain},
    // The memo is a combination close-up while folded (state 1) and plain once unfolded.
    {I::memo, 4, "item_mini_memo.png", "item_memo.png", 200, V::Combination},
    {I::spoon, 4, "item_mini_spoon.png", "item_spoon.png", 300, V::Plain},
    {I::oil_can, 9, "item_mini_oil_can.png", "item_oil_can.png", 200, V::Interactive},
    {I::huta, 3, "item_mini_huta.png", "item_huta.png", 200, V::Plain},
    {I::kobin_huta, 5, "item_mini_grass_huta.png", "item_grass_huta.png", 200, V::Combination},
    {I::driver_saki, 7, "item_mini_driver_saki.png", "item_driver_saki.png", 300, V::Combination},
    {I::nuno, 6, "item_mini_cloth.png", "item_cloth.png", 200, V::Text, "布だ", 225},
    {I::hamaki, 2, "item_mini_cigar.png", "item_cigar.png", 200, V::Text, "葉巻の吸殻だ", 195},
    {I::book_key, 9, "item_mini_book_key.png", "item_book_key.png", 200, V::Plain},
    {I::desk_key, 2, "item_mini_shelf_key.png", "item_shelf_key.png", 200, V::Plain},
    {I::shelf_key, 9, "item_mini_book_key.png", "item_book_key.png", 200, V::Plain},
    {I::home_key, 10, "item_mini_home_key.png", "item_home_key.png", 200, V::Plain},
    {I::valve, 1, "item_mini_valve.png", "item_valve.png", 200, V::Plain},
    {I::wood, 10, "item_mini_wood.png", "item_wood.png", 300, V::Combination},
    {I::wood_cloth, 10, "item_mini_wood_cloth.png", "item_wood_cloth.png", 300, V::Combination},
    {I::wood_cloth_oil, 10, "item_mini_wood_cloth_oil.png", "item_wood_cloth_oil.png", 300, V::Combination},
    {I::wood_cloth_oil_fire, 10, "item_mini_wood_fire.png", "item_wood_cloth_oil_fire.png", 300, V::Plain},
    {I::match, 3, "item_mini_match.png", "item_match.png", 200, V::Text, "残り一本しか無いマッチだ", 160},
    {I::kobin_huta_box, 5, "item_mini_grass_huta_box.png", "item_grass_huta_box.png", 200, V::Combination},
    {I::kobin_box, 5, "item_mini_grass_box.png", "item_grass_box.png", 200, V::Combination},
    {I::box, 5, "item_mini_box.png", "item_box.png", 200, V::Combination},
    {I::driver_e, 5, "item_mini_driver_e.png", "item_driver_e.png", 200, V::Combination},
    {I::driver, 5, "item_mini_driver.png", "item_driver.png", 200, V::Plain},
    {I::last_key, 5, "item_mini_last_key.png", "item_last_key.png", 200, V::Plain},
    {I::mirror, 4, "item_mini_mirror.png", "item_mirror.png", 200, V::Text, "鏡の破片だ", 198},
};

// Compares each row's item number with its index plus 1. The array length is fixed, so a forgotten
// last row would be filled with item number 0 and fail here too.
constexpr bool inItemOrder() {
    for (int i = 0; i < kItemCount; ++i)
        if (number(kRows[i].item) != i + 1) return false;
    return true;
}
static_assert(inItemOrder(), "one catalogue row per item, in item-number order");

std::vector<ItemEntry> build() {
    std::vector<ItemEntry> out;
    out.reserve(kItemCount);
    for (int i = 0; i < kItemCount; ++i) {
        const Row& r = kRows[i];
        ItemEntry e;
        e.num = i + 1;
        // For harigane, number 2, pickUpFlag gives field 1, whose name is "item_harigane".
        e.flag = std::string(fieldName(pickUpFlag(r.item)));
        e.frameNum = r.slot;
        e.img = std::string(kDir) + r.mini;
        e.closeUp = std::string(kDir) + r.large;
        e.w = r.w;
        e.h = 200;
        e.viewer = r.viewer;
        e.description = r.description;
        e.descriptionX = r.descriptionX;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

const std::vector<ItemEntry>& itemCatalogue() {
    static const std::vector<ItemEntry> table = build();
    return table;
}

// Tests the range before indexing with n - 1, since 0 would fall before the start. Other numbers
// share one static empty entry, so the returned reference stays valid.
const ItemEntry& catalogueEntry(int n) {
    static const ItemEntry none;
    if (n < 1 || n > kItemCount) return none;
    return itemCatalogue()[n - 1];
}

// Item 11 shows its folded image for holding value 1 and the open one for any other, 0 included;
// item 31 changes its image for value 2 alone. Both numbers are literals and must follow any
// renumbering of the items. An n out of range gives an empty string.
std::string closeUpImage(int n, int holding) {
    if (n == 11) return std::string(kDir) + (holding == 1 ? "item_memo.png" : "item_memo_open.png");
    if (n == 31) return std::string(kDir) + (holding == 2 ? "item_box_neji_nasi.png" : "item_box.png");
    return catalogueEntry(n).closeUp;
}

}  // namespace game
