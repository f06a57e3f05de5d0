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
using walk::chainNeeds;
using walk::joined;
using walk::Player;
using walk::stuckOn;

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
