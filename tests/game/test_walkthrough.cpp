// The whole game played from a fresh install to the ending and back to the title, only through what
// a player can do, by the walkthrough in tests/game/walkthrough.txt: once straight through, and once
// leaving the game and continuing it from the save after every stage. After every stage no item the
// rest of the puzzle chain needs may be lost.
#include "test_walkthrough.h"

#include <chrono>
#include <functional>
#include <iostream>

#include "game/data/initSaveDataT.h"

namespace {

using nlohmann::json;
using walk::Player;

int num(const json& r, const char* k) { return r.contains(k) && r[k].is_number() ? r[k].get<int>() : 0; }
int item(const json& r, int n) { return r["item"][n - 1]; }
bool holdsAny(const json& r, std::initializer_list<int> ns) {
    for (int n : ns)
        if (item(r, n) != 0) return true;
    return false;
}

// What the puzzle chain needs of an item: when it has done all its work, what counts as having it
// (held in any of its forms, or placed where it works), and when it still lies where it is found.
struct Need {
    const char* what;
    std::function<bool(const json&)> done, have, lies;
};

// clang-format off
const std::vector<Need>& chainNeeds() {
    static const std::vector<Need> needs = {
        {"pliers (wire on the cupboard, key in the lamp)",
         [](const json& r) { return num(r, "main_d_shelf_harigane") == 1 && num(r, "item_book_key") == 1; },
         [](const json& r) { return holdsAny(r, {1}); }, [](const json& r) { return num(r, "item_nipper") == 0; }},
        {"wire (the desk key in the crack)", [](const json& r) { return num(r, "item_desk_key") == 1; },
         [](const json& r) { return holdsAny(r, {2}); }, [](const json& r) { return num(r, "item_harigane") == 0; }},
        {"oiler (shelf key, oil on the hinge)", [](const json& r) { return num(r, "bank_oil") == 1; },
         [](const json& r) { return holdsAny(r, {3}); }, [](const json& r) { return num(r, "item_oiler") == 0; }},
        {"shelf key (the right cupboard)", [](const json& r) { return num(r, "shelf_key") == 1; },
         [](const json& r) { return holdsAny(r, {21}); }, [](const json& r) { return holdsAny(r, {3}) || num(r, "item_oiler") == 0; }},
        {"small bottle (water for the jar, then the box's way out)",
         [](const json& r) { return num(r, "item_kobin_huta_box") == 1; },
         [](const json& r) { return holdsAny(r, {4, 5, 15}) || num(r, "main_e_spring_kobin") == 1; },
         [](const json& r) { return num(r, "item_kobin") == 0; }},
        {"water (the jar)", [](const json& r) { return num(r, "tubo_water") == 1; },
         [](const json& r) { return holdsAny(r, {5}); },
         [](const json& r) { return (num(r, "item_kobin_water") == 0 && holdsAny(r, {4})) || num(r, "item_kobin") == 0; }},
        {"door knob (view B's door)", [](const json& r) { return num(r, "main_b_door_knob") == 1; },
         [](const json& r) { return holdsAny(r, {6}); }, [](const json& r) { return num(r, "item_door_knob") == 0; }},
        {"wheel (the cart)", [](const json& r) { return num(r, "main_d_syarin") >= 1; },
         [](const json& r) { return holdsAny(r, {7}); }, [](const json& r) { return num(r, "item_syarin") == 0; }},
        {"mirror shard (the metal box's clue)", [](const json& r) { return num(r, "metalbox_key") == 1; },
         [](const json& r) { return holdsAny(r, {35}); }, [](const json& r) { return num(r, "item_mirror") == 0; }},
        {"house key (the house door)", [](const json& r) { return num(r, "home_key") == 1; },
         [](const json& r) { return holdsAny(r, {22}); }, [](const json& r) { return num(r, "item_home_key") == 0; }},
        {"iron plate (the stone, the window before the lights)",
         [](const json& r) { return num(r, "main_a_stone") >= 1 && (num(r, "window_metal") == 1 || num(r, "main_h_switch") == 1); },
         [](const json& r) { return holdsAny(r, {8}) || num(r, "window_metal") == 1; },
         [](const json& r) { return num(r, "item_metal") == 0; }},
        {"cloth (the bulb, the torch)",
         [](const json& r) { return num(r, "main_c_dennkyuu") == 1 && num(r, "spring_fire") == 1; },
         [](const json& r) { return holdsAny(r, {17, 25, 26, 27}); }, [](const json& r) { return num(r, "item_nuno") == 0; }},
        {"light bulb (view H's lamp)", [](const json& r) { return num(r, "main_h_dennkyuu") >= 1; },
         [](const json& r) { return holdsAny(r, {10}); }, [](const json& r) { return num(r, "main_c_dennkyuu") == 0; }},
        {"book key (the book)", [](const json& r) { return item(r, 9) >= 2 || num(r, "main_g_shelf_key") == 1; },
         [](const json& r) { return holdsAny(r, {19}); },
         [](const json& r) { return num(r, "item_book_key") == 0 && (holdsAny(r, {1}) || num(r, "item_nipper") == 0); }},
        {"memo (the switch box's clue)", [](const json& r) { return num(r, "main_h_switch") == 1; },
         [](const json& r) { return holdsAny(r, {11}); }, [](const json& r) { return num(r, "item_memo") == 0; }},
        {"desk key (the left drawer)", [](const json& r) { return num(r, "main_f_desk_key") == 1; },
         [](const json& r) { return holdsAny(r, {20}); }, [](const json& r) { return num(r, "item_desk_key") == 0; }},
        {"spoon (the hole, the oil can)", [](const json& r) { return num(r, "main_a_stone") == 2 && item(r, 13) == 2; },
         [](const json& r) { return holdsAny(r, {12}); }, [](const json& r) { return num(r, "item_spoon") == 0; }},
        {"cigar butt (the book's code pages)", [](const json& r) { return item(r, 9) == 3 || num(r, "main_g_shelf_key") == 1; },
         [](const json& r) { return holdsAny(r, {18}); },
         [](const json& r) { return num(r, "item_hamaki") == 0 && num(r, "main_g_shelf_key") == 0; }},
        {"book (the shelf's code)", [](const json& r) { return num(r, "main_g_shelf_key") == 1; },
         [](const json& r) { return holdsAny(r, {9}); }, [](const json& r) { return num(r, "item_book") == 0; }},
        {"oil can (the oiler, the torch)", [](const json& r) { return num(r, "bank_oil") == 1 && num(r, "spring_fire") == 1; },
         [](const json& r) { return holdsAny(r, {13}); }, [](const json& r) { return num(r, "item_oil_can") == 0; }},
        {"valve handle (the pipe)", [](const json& r) { return num(r, "valve_tyakudatu") == 1; },
         [](const json& r) { return holdsAny(r, {23}); }, [](const json& r) { return num(r, "item_valve") == 0; }},
        {"match (the torch)", [](const json& r) { return num(r, "spring_fire") == 1; },
         [](const json& r) { return holdsAny(r, {28, 27}); }, [](const json& r) { return num(r, "item_match") == 0; }},
        {"wooden stick (the torch)", [](const json& r) { return num(r, "spring_fire") == 1; },
         [](const json& r) { return holdsAny(r, {24, 25, 26, 27}); }, [](const json& r) { return num(r, "item_wood") == 0; }},
        {"bottle lid (the bottle's trip)", [](const json& r) { return num(r, "item_kobin_huta_box") == 1; },
         [](const json& r) { return holdsAny(r, {14, 15}) || num(r, "main_e_spring_kobin") == 1; },
         [](const json& r) { return num(r, "item_huta") == 0; }},
        {"screwdriver tip (oiler, box, screwdriver)", [](const json& r) { return num(r, "lastbox_neji") == 1; },
         [](const json& r) { return holdsAny(r, {16, 33}) || num(r, "post_driver_saki") == 1; },
         [](const json& r) { return num(r, "item_driver_saki") == 0; }},
        {"small box (the screwdriver handle)", [](const json& r) { return num(r, "lastbox_neji") == 1; },
         [](const json& r) { return holdsAny(r, {29, 30, 31, 32, 33}); },
         [](const json& r) { return num(r, "item_kobin_huta_box") == 0; }},
        {"last key (the exit door)", [](const json& r) { return num(r, "last_door") == 1; },
         [](const json& r) { return holdsAny(r, {34}); }, [](const json& r) { return num(r, "item_last_key") == 0; }},
    };
    return needs;
}
// clang-format on

// The needs that are neither done, nor had, nor still to be found: the chain is stuck on them.
std::vector<std::string> stuckOn(const json& r) {
    std::vector<std::string> out;
    for (const auto& n : chainNeeds())
        if (!n.done(r) && !n.have(r) && !n.lies(r)) out.push_back(n.what);
    return out;
}
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : "; ") + x;
    return s;
}

// Stops the test as skipped when the walkthrough ran into scenes that are not built yet.
#define STOP_ON(err, p)                                                                      \
    do {                                                                                     \
        const std::string e_ = (err);                                                        \
        if (!e_.empty()) {                                                                   \
            const auto missing = (p).missingScenes();                                        \
            if (!missing.empty())                                                            \
                GTEST_SKIP() << e_ << "\n(scenes not built yet: " << joined(missing) << ")"; \
            FAIL() << e_;                                                                    \
        }                                                                                    \
    } while (0)

TEST(WholeGame, PlaysFromAFreshInstallToTheEndingAndBackToTheTitle) {
    const auto stages = walk::loadStages();
    ASSERT_GE(stages.size(), 10u);
    Player p;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::string> done;
    for (const auto& s : stages) {
        STOP_ON(p.play(s), p);
        done.push_back(s.name);
        if (s.name == stages.back().name) break;
        const json r = p.record();
        ASSERT_TRUE(r.is_object()) << "after stage " << s.name;
        EXPECT_EQ(joined(stuckOn(r)), "") << "after stage " << s.name << " the chain is stuck on these";
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(p.scene(), "Opening");
    auto saved = p.saved();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["game_start"], 0);
    EXPECT_EQ((*saved)["last_door"], 1);
    // Every need of the chain has done its work by the end.
    for (const auto& n : chainNeeds()) EXPECT_TRUE(n.done(*saved)) << n.what;
    // After the ending the title starts a new game without asking.
    json d = p.h->run("wait 1000\ntap 55 233.5\nwait 2700\ndump");
    EXPECT_TRUE(d["alert"].is_null());
    EXPECT_EQ(d["scene"], "main_a");
    EXPECT_EQ(d["record"]["last_door"], 0);
    std::cout << "walkthrough: " << stages.size() << " stages in " << secs << " s\n";
    RecordProperty("seconds", std::to_string(secs));
}

TEST(WholeGame, EveryStageSurvivesLeavingAndContinuing) {
    const auto stages = walk::loadStages();
    Player p;
    for (size_t i = 0; i < stages.size(); ++i) {
        const auto& s = stages[i];
        STOP_ON(p.play(s), p);
        if (i + 1 == stages.size()) break;
        // Each stage ends in view A, having moved there, so the save holds everything the stage did.
        ASSERT_EQ(p.scene(), "main_a") << "stage " << s.name << " does not end in view A";
        const json live = p.record();
        auto before = p.saved();
        ASSERT_TRUE(before.has_value()) << "after stage " << s.name;
        EXPECT_EQ(*before, live) << "the save after stage " << s.name << " is not the live record";
        const std::string err = p.relaunch();
        ASSERT_EQ(err, "") << "after stage " << s.name;
        EXPECT_EQ(p.record(), *before)
            << "continuing after stage " << s.name << " does not give the saved record";
        EXPECT_EQ(joined(stuckOn(p.record())), "") << "after stage " << s.name;
    }
    EXPECT_EQ(p.scene(), "Opening");
    auto saved = p.saved();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["game_start"], 0);
    EXPECT_EQ((*saved)["last_door"], 1);
}

// The soft-lock table is not vacuous: a record where a scene had cleared an item before its use is
// caught, and the fresh game's record is not.
TEST(WholeGame, TheChainTableCatchesALostItem) {
    json r = game::initialKormathData();
    EXPECT_EQ(joined(stuckOn(r)), "");
    // The pliers gone from the panel (taken with the oil can) before the lamp's key was cut: the
    // book key can no longer be had either.
    r["item_nipper"] = 1;
    r["main_d_shelf_harigane"] = 1;
    EXPECT_EQ(joined(stuckOn(r)), "pliers (wire on the cupboard, key in the lamp); book key (the book)");
    // Held, they are fine.
    r["item"][0] = 1;
    EXPECT_EQ(joined(stuckOn(r)), "");
}

}  // namespace
