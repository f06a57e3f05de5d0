// The item viewer under stress: close-ups taken away while their timed steps are still pending, and
// records whose item list is damaged.
#include "game/data/itemCatalogue.h"
#include "game/pi/itemViewer.h"
#include "game/standAloneItem.h"
#include "test_items_fixture.h"

using namespace itemtest;

namespace {

bool blocked(Game& g) { return g.h.shell().no_click->alpha == 1; }

// A timed sequence started in a close-up: what to hold, which close-up, what to select, where to tap,
// and the holding values it has written by the time it ends.
struct Timed {
    const char* name;
    std::initializer_list<std::pair<int, int>> held;
    std::initializer_list<std::pair<const char*, int>> extra;
    int shown, selected;
    std::vector<std::pair<double, double>> taps;  // the last one starts the timers
    std::map<int, int> after;
};

const Timed kTimed[] = {
    {"oil can pried with the spoon", {{13, 1}, {12, 1}}, {}, 13, 12, {{200, 85}}, {{13, 2}}},
    {"oil poured into the oiler",
     {{3, 2}, {13, 2}},
     {{"shelf_key", 1}},
     3,
     13,
     {{150, 140}, {160, 160}, {160, 160}},
     {{3, 3}}},
    {"torch lit", {{26, 1}, {28, 1}}, {}, 26, 28, {{310, 110}}, {{26, 0}, {27, 1}, {28, 0}}},
};

enum class TakeAway { Hide, Delete };

}  // namespace

TEST(ViewerRobustness, ACloseUpTakenAwayWhileItsTimersRunLeavesNothingBlocked) {
    for (TakeAway how : {TakeAway::Hide, TakeAway::Delete}) {
        for (const Timed& t : kTimed) {
            SCOPED_TRACE(std::string(t.name) + (how == TakeAway::Hide ? " / hide" : " / delete"));
            Game g(t.held, t.extra);
            g.openCloseUp(game::catalogueEntry(t.shown).frameNum);
            size_t i = 0;
            for (; i + 1 < t.taps.size(); ++i) g.tap(t.taps[i].first, t.taps[i].second);
            g.select(game::catalogueEntry(t.selected).frameNum);
            g.run("tap " + std::to_string(t.taps[i].first) + " " + std::to_string(t.taps[i].second) +
                  "\nwait 50");
            ASSERT_TRUE(blocked(g));

            // What a scene move (hide) or the menu's return to the title (delete) does meanwhile.
            auto& panel = *g.h.shell().itemPanelHandler;
            if (how == TakeAway::Hide)
                panel.hide();
            else
                panel.deletePanel();
            json d = g.run("wait 2500");
            EXPECT_FALSE(blocked(g));
            EXPECT_EQ(d["viewerItem"], 0);  // no close-up comes back on its own
            EXPECT_FALSE(hasImage(d, "img/back_002.png"));
            for (auto [n, v] : t.after) EXPECT_EQ(game::itemValue(d["record"], n), v) << "item " << n;
            EXPECT_EQ(d["scene"], "main_a");
            // The room is usable again.
            d = g.tap(390, 200);
            EXPECT_EQ(d["scene"], "main_a_tubo");
        }
    }
}

TEST(ViewerRobustness, APickUpCloseUpRemovedBeforeItListensIsForgotten) {
    Game g({});
    auto& S = g.h.shell();
    auto group = game::standAloneItem(S, "img/tolvane/item_penti.png", 200, 200);
    group->removeSelf();
    json d = g.run("wait 100\ntap 240 140\nwait 400");
    EXPECT_FALSE(hasImage(d, "item_penti.png"));
    EXPECT_TRUE(d["stopped"].empty());
}

TEST(ViewerRobustness, DamagedItemListsNeverBreakTheViewer) {
    // Every close-up opened straight through the viewer over records whose item list is damaged,
    // and tapped all over; the shown items read as not held (or as what the list says).
    const json lists[] = {
        json("broken"),
        json::object(),
        json::array(),
        json({1, "2", nullptr, 1.5, json::array(), -4, 99}),
        json(std::vector<int>(35, 7)),
    };
    const std::pair<double, double> spots[] = {{240, 140}, {310, 110}, {280, 120}, {150, 140},
                                               {160, 160}, {200, 85},  {387, 135}, {82, 135},
                                               {240, 220}, {170, 140}, {300, 190}, {240, 180}};
    for (const json& list : lists) {
        SCOPED_TRACE(list.dump());
        Game g({});
        auto& S = g.h.shell();
        auto rec = std::make_shared<game::Json>(g.record());
        (*rec)["item"] = list;
        auto viewer = game::pickUpItemViewer_kormath(S, game::itemCatalogue(), false, rec);
        ASSERT_EQ(viewer->viewItem.size(), 36u);
        viewer->viewItem[0]();  // no item 0: nothing opens
        EXPECT_FALSE(S.pickUpImgGroup);
        for (int n = 1; n <= 35; ++n) {
            viewer->viewItem[n]();
            ASSERT_TRUE(S.pickUpImgGroup) << n;
            for (auto [x, y] : spots) g.run("tap " + std::to_string(x) + " " + std::to_string(y));
            g.run("wait 2500");
        }
        EXPECT_FALSE(blocked(g));
        // Whatever was written repaired the list to 35 numbers; nothing else was touched.
        if ((*rec)["item"].is_array() && (*rec)["item"].size() >= 35) {
            for (const auto& v : (*rec)["item"]) EXPECT_TRUE(v.is_number());
        }
        viewer.reset();  // takes its close-up with it
        EXPECT_FALSE(S.pickUpImgGroup);
    }
}

TEST(ViewerRobustness, ADamagedSaveStillGivesAWorkingPanel) {
    // The saved list is short and holds texts and nulls: the bottle (4) and its lid (14) are held.
    test::Harness h{test::HarnessOptions{.boot = false}};
    json rec = game::initialKormathData();
    rec["game_start"] = 1;
    rec["item"] = json({0, "x", nullptr, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    h.writeSave("isFirstAccess", json::object());
    h.writeSave("gameSelect", game::initialGameSelect());
    h.writeSave("kormathData", rec);
    h.boot();
    json d = h.run("wait 2500\ntap 160 233\nwait 3000\ntap 27 292\nwait 700\ndump");
    ASSERT_EQ(d["scene"], "main_a");
    EXPECT_EQ(d["panel"]["held"], json({4, 14}));
    // Lid on bottle: the list is repaired to 35 numbers with the new values.
    const std::string bottle =
        "tap " + std::to_string(slotX(5)) + " " + std::to_string(kStripY) + "\nwait 400\n";
    const std::string lid =
        "tap " + std::to_string(slotX(3)) + " " + std::to_string(kStripY) + "\nwait 400\n";
    d = h.run(bottle + bottle + lid + "tap 240 140\nwait 400\ndump");
    EXPECT_EQ(d["viewerItem"], 15);
    ASSERT_EQ(d["record"]["item"].size(), 35u);
    EXPECT_EQ(game::itemValue(d["record"], 15), 1);
    EXPECT_EQ(game::itemValue(d["record"], 4), 0);
    EXPECT_EQ(d["panel"]["held"], json({15}));
}
