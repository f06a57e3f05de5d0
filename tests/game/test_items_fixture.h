#pragma once
// A headless game that has been continued from the title into view A with a prepared record, and
// the places of the item panel and the item viewer on screen.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/data/initSaveDataT.h"
#include "game/getItemPanelGroup.h"
#include "game/record.h"
#include "game/shell.h"
#include "support/harness.h"

namespace itemtest {

using nlohmann::json;

// Screen places.
constexpr double kToggleX = 27, kToggleY = 292;  // the panel's toggle button
constexpr double kStripY = 299;                  // centre line of the shown strip's item buttons
inline double slotX(int slot) { return 55 + 42.0 * slot - 17.5; }
constexpr double kDimX = 30, kDimY = 30;       // the dim area, outside the back panel
constexpr double kCloseX = 384, kCloseY = 48;  // the viewer's close button
constexpr double kCentreX = 240, kCentreY = 140;

struct Game {
    test::Harness h{test::HarnessOptions{.boot = false}};

    // Held items (number -> holding value) and extra record fields.
    explicit Game(std::initializer_list<std::pair<int, int>> items,
                  std::initializer_list<std::pair<const char*, int>> extra = {}) {
        json rec = game::initialKormathData();
        rec["game_start"] = 1;
        for (auto [n, v] : items) game::setItemValue(rec, n, v);
        for (const auto& [k, v] : extra) rec[k] = v;
        h.writeSave("isFirstAccess", json::object());
        h.writeSave("gameSelect", game::initialGameSelect());
        h.writeSave("kormathData", rec);
        h.boot();
        // Continue from the title; the room is playable 2600 ms after entering it.
        h.run("wait 2500\ntap 160 233\nwait 3000");
        json d = h.dump();
        EXPECT_EQ(d["scene"], "main_a");
        EXPECT_TRUE(d["panel"]["exists"].get<bool>());
    }

    json dump() { return h.dump(); }
    // Runs lines and gives the dump after them (sounds since the last dump included).
    json run(const std::string& lines) { return h.run(lines + "\ndump"); }
    json tap(double x, double y, double waitMs = 400) {
        return run("tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait " + std::to_string(waitMs));
    }
    json toggle() { return tap(kToggleX, kToggleY, 700); }
    json tapSlot(int slot, double waitMs = 400) { return tap(slotX(slot), kStripY, waitMs); }
    // Opens the panel and the close-up of the item in that slot (select, then view).
    json openCloseUp(int slot) {
        if (!dump()["panel"]["open"].get<bool>()) toggle();
        tapSlot(slot);
        return tapSlot(slot);
    }
    // Selects the item in that slot with one tap (the panel must be open).
    json select(int slot) { return tapSlot(slot); }

    json record() { return dump()["record"]; }
    int item(int n) { return game::itemValue(record(), n); }
};

// Sounds of a dump as (file suffix-free name, channel) pairs, e.g. {"item03.wav", 30}.
inline std::vector<std::pair<std::string, int>> sounds(const json& d) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& s : d["sounds"]) {
        std::string f = s["file"].get<std::string>();
        auto slash = f.find_last_of('/');
        out.emplace_back(slash == std::string::npos ? f : f.substr(slash + 1), s["channel"].get<int>());
    }
    return out;
}
inline bool played(const json& d, const std::string& file, int channel) {
    for (const auto& [f, c] : sounds(d))
        if (f == file && c == channel) return true;
    return false;
}
inline bool hasImage(const json& d, const std::string& suffix) { return test::Harness::hasImage(d, suffix); }
inline json imageObject(const json& d, const std::string& suffix) {
    auto v = test::Harness::objectsWithImage(d, suffix);
    return v.empty() ? json() : v.back();
}

}  // namespace itemtest
