/*
 * Checks a stage record, held as JSON, against a fixed shape and returns the first fault as text,
 * so a caller can compare the result with "" and print the cause. Two tables, built once on first
 * use and handed out by reference, supply the field names and the values allowed for the flags.
 * The checker compares the number of fields first and then looks up each listed name, so a record
 * that passes has no field outside the known set.
 */
#pragma once
// What must hold of a stage record at every moment of play, whatever the player does.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace kormath_test {

// Each name is a record field of its own, beside the "item" list. Names must not repeat here or
// among the stage flags, because the two table sizes are added to get the expected field count.
inline const std::vector<std::string>& itemFlagNames() {
    static const std::vector<std::string> names = {
        "item_nipper", "item_harigane", "item_oiler", "item_kobin", "item_kobin_water", "item_door_knob",
        "item_syarin", "item_metal", "item_book", "item_dennkyuu", "item_memo", "item_spoon", "item_oil_can",
        "item_huta", "item_kobin_huta", "item_driver_saki", "item_nuno", "item_hamaki", "item_book_key",
        "item_desk_key", "item_shelf_key", "item_home_key", "item_valve", "item_wood", "item_wood_cloth",
        "item_wood_cloth_oil", "item_wood_cloth_oil_fire", "item_match", "item_kobin_huta_box", "item_kobin_box",
        "item_box", "item_driver_e", "item_driver", "item_last_key", "item_mirror"};
    return names;
}

// Stage flags and every value the game may write to them (0 is the initial value of each).
inline const std::map<std::string, std::set<int>>& stageFlagValues() {
    static const std::map<std::string, std::set<int>> flags = {
        {"main_d_woodbox", {0, 1}},       {"main_d_shelf_harigane", {0, 1}}, {"tubo_water", {0, 1}},
        {"main_b_door_knob", {0, 1}},     {"main_d_syarin", {0, 1, 2}},      {"main_a_stone", {0, 1, 2}},
        {"main_c_dennkyuu", {0, 1}},      {"main_h_dennkyuu", {0, 1, 2}},    {"window_metal", {0, 1}},
        {"home_denki", {0, 1}},           {"valve", {0, 1}},                 {"main_e_spring_kobin", {0, 1}},
        {"post_driver_saki", {0, 1}},     {"main_g_shelf_key", {0, 1}},      {"main_f_desk_key", {0, 1}},
        {"shelf_key", {0, 1}},            {"metalbox_key", {0, 1}},          {"home_key", {0, 1}},
        {"bank_oil", {0, 1}},             {"valve_tyakudatu", {0, 1}},       {"main_h_switch", {0, 1}},
        {"from_d", {0, 1}},               {"kobin_huta_tyakudatu", {0, 1}},  {"kobin_in", {0, 1}},
        {"lastbox_neji", {0, 1}},         {"last_door", {0, 1}},             {"game_start", {0, 1}}};
    return flags;
}

// Returns "" when the record is sound, otherwise what is wrong with it.
inline std::string recordProblem(const nlohmann::json& r) {
    if (!r.is_object()) return "record is not an object";
    // One for the "item" list, 35 item flags and 27 stage flags. A new flag in either table raises
    // the total by itself.
    size_t expected = 1 + itemFlagNames().size() + stageFlagValues().size();  // 63
    // The one optional field: absent, or present with the value 1, which makes 64 fields.
    bool fire = r.contains("spring_fire");
    if (r.size() != expected + (fire ? 1 : 0)) return "record has " + std::to_string(r.size()) + " fields";
    if (fire && r["spring_fire"] != 1) return "spring_fire is " + r["spring_fire"].dump();
    // A missing "item" yields null here, which the array test below turns into a message instead
    // of an exception.
    const auto& items = r.value("item", nlohmann::json());
    if (!items.is_array() || items.size() != 35) return "item is not a list of 35";
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& v = items[i];
        // The type test comes first because get<int>() throws on a text or a list.
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 3)
            return "item " + std::to_string(i + 1) + " is " + v.dump();
    }
    for (const auto& n : itemFlagNames()) {
        if (!r.contains(n)) return n + " missing";
        if (r[n] != 0 && r[n] != 1) return n + " is " + r[n].dump();
    }
    for (const auto& [n, allowed] : stageFlagValues()) {
        if (!r.contains(n)) return n + " missing";
        if (!r[n].is_number_integer() || !allowed.count(r[n].get<int>())) return n + " is " + r[n].dump();
    }
    return "";
}

}  // namespace kormath_test
