#pragma once
// Shared steps of the menu and overlay tests: getting to the title or into the room, and finding
// things in a dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/harness.h"

namespace menutest {

using nlohmann::json;

// Places on screen.
constexpr double kMenuX = 452, kMenuY = 92;     // the menu button (top right)
constexpr double kBackX = 451, kBackY = 142;    // menu: back to the title
constexpr double kBbsX = 451, kBbsY = 192;      // menu: bulletin board
constexpr double kSoundX = 451, kSoundY = 242;  // menu: sound panel

inline std::string at(double x, double y) { return std::to_string(x) + " " + std::to_string(y); }
inline std::string tapAt(double x, double y) { return "tap " + at(x, y) + "\n"; }

// The title, faded in and uncovered.
inline json toTitle(test::Harness& h) {
    auto d = h.run("wait 2600\ndump");
    EXPECT_EQ(d["scene"], "Opening");
    return d;
}

// A new game: the first view with its opening played, the menu button shown.
inline json toRoom(test::Harness& h) {
    toTitle(h);
    auto d = h.run("tap 55 233\nwait 4000\ndump");
    EXPECT_EQ(d["scene"], "main_a");
    return d;
}

// Visible objects of a dump with that name.
inline std::vector<json> named(const json& d, const std::string& name) {
    std::vector<json> out;
    for (const auto& o : d["objects"])
        if (o["name"] == name) out.push_back(o);
    return out;
}
inline bool shows(const json& d, const std::string& name) { return !named(d, name).empty(); }

inline std::optional<json> webView(const json& d, const std::string& name) {
    for (const auto& v : d["webViews"])
        if (v["name"] == name) return v;
    return std::nullopt;
}

// Sounds of a dump as (channel, file); `sounds` leaves out the crickets (channel 25), which chirp
// at random moments of their own.
inline std::vector<std::pair<int, std::string>> allSounds(const json& d) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& s : d["sounds"]) out.emplace_back(s["channel"].get<int>(), s["file"].get<std::string>());
    return out;
}
inline std::vector<std::pair<int, std::string>> sounds(const json& d) {
    std::vector<std::pair<int, std::string>> out;
    for (auto& s : allSounds(d))
        if (s.first != 25) out.push_back(s);
    return out;
}
inline const std::string kButtonSound = "sound/CLICKS026.wav";

inline double alphaOf(const json& d, const std::string& name) {
    auto v = named(d, name);
    return v.empty() ? 0.0 : v.front()["alpha"].get<double>();
}

}  // namespace menutest
