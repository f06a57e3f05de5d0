#pragma once
// The one list of the stage's names: the 35 items (by the word of their pick-up flag) and every
// field of the stage record. The item catalogue, the initial record and every scene use these, so a
// misspelt item or field does not compile.
#include <array>
#include <string_view>

namespace game {

// The items in item-number order: number, word (the pick-up flag is "item_" + word).
// clang-format off
#define KORMATH_ITEMS(X)                                                                              \
    X(1, nipper) X(2, harigane) X(3, oiler) X(4, kobin) X(5, kobin_water) X(6, door_knob) X(7, syarin) \
    X(8, metal) X(9, book) X(10, dennkyuu) X(11, memo) X(12, spoon) X(13, oil_can) X(14, huta)         \
    X(15, kobin_huta) X(16, driver_saki) X(17, nuno) X(18, hamaki) X(19, book_key) X(20, desk_key)     \
    X(21, shelf_key) X(22, home_key) X(23, valve) X(24, wood) X(25, wood_cloth) X(26, wood_cloth_oil)  \
    X(27, wood_cloth_oil_fire) X(28, match) X(29, kobin_huta_box) X(30, kobin_box) X(31, box)          \
    X(32, driver_e) X(33, driver) X(34, last_key) X(35, mirror)
// clang-format on

// The stage flags of the initial record, in their order.
// clang-format off
#define KORMATH_STAGE_FLAGS(X)                                                                        \
    X(main_d_woodbox) X(main_d_shelf_harigane) X(tubo_water) X(main_b_door_knob) X(main_d_syarin)      \
    X(main_a_stone) X(main_c_dennkyuu) X(main_h_dennkyuu) X(window_metal) X(home_denki) X(valve)       \
    X(main_e_spring_kobin) X(post_driver_saki) X(main_g_shelf_key) X(main_f_desk_key) X(shelf_key)     \
    X(metalbox_key) X(home_key) X(bank_oil) X(valve_tyakudatu) X(main_h_switch) X(from_d)              \
    X(kobin_huta_tyakudatu) X(kobin_in) X(lastbox_neji) X(last_door) X(game_start)
// clang-format on

// Fields that are absent until play sets them.
#define KORMATH_LATE_FIELDS(X) X(spring_fire)

// An item by its word: Item::kobin_water is item 5.
enum class Item : int {
#define KORMATH_ITEM_ENUM(n, w) w = n,
    KORMATH_ITEMS(KORMATH_ITEM_ENUM)
#undef KORMATH_ITEM_ENUM
};

constexpr int number(Item i) { return static_cast<int>(i); }

// A number field of the stage record: the 35 pick-up flags, the stage flags, the late fields.
enum class Field : int {
#define KORMATH_FLAG_ENUM(n, w) item_##w,
#define KORMATH_FIELD_ENUM(w) w,
    KORMATH_ITEMS(KORMATH_FLAG_ENUM) KORMATH_STAGE_FLAGS(KORMATH_FIELD_ENUM)
        KORMATH_LATE_FIELDS(KORMATH_FIELD_ENUM)
#undef KORMATH_FLAG_ENUM
#undef KORMATH_FIELD_ENUM
            count_
};

constexpr int kFieldCount = static_cast<int>(Field::count_);

namespace detail {
inline constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
#define KORMATH_FLAG_NAME(n, w) "item_" #w,
#define KORMATH_FIELD_NAME(w) #w,
    KORMATH_ITEMS(KORMATH_FLAG_NAME) KORMATH_STAGE_FLAGS(KORMATH_FIELD_NAME)
        KORMATH_LATE_FIELDS(KORMATH_FIELD_NAME)
#undef KORMATH_FLAG_NAME
#undef KORMATH_FIELD_NAME
};
inline constexpr int kLateFields = 0
#define KORMATH_COUNT(w) +1
    KORMATH_LATE_FIELDS(KORMATH_COUNT)
#undef KORMATH_COUNT
    ;
}  // namespace detail

// The field's name in the record ("item_nipper", "tubo_water", ...).
constexpr std::string_view fieldName(Field f) { return detail::kFieldNames[static_cast<int>(f)]; }
// The pick-up flag of an item: item_ + its word.
constexpr Field pickUpFlag(Item i) { return static_cast<Field>(number(i) - 1); }
// True for the fields every record holds from the start (not the late ones).
constexpr bool inInitialRecord(Field f) { return static_cast<int>(f) < kFieldCount - detail::kLateFields; }

static_assert(fieldName(pickUpFlag(Item::mirror)) == "item_mirror");
static_assert(fieldName(Field::game_start) == "game_start");

}  // namespace game
