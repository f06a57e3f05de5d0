// The monkey: a seeded random player that taps anywhere, drags, waits, answers alerts, presses the
// back key and plays with the menu and the panel, fast. After every event the live record must be
// sound; at the end the save file must hold exactly the live record. A failing seed prints the
// script that reproduces it (feed it to `kormath --headless --script FILE`).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/recordInvariants.h"
#include "game/scene/stageScene.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

struct Monkey {
    explicit Monkey(uint64_t seed) : rng(seed) {}
    std::mt19937_64 rng;
    std::ostringstream script;  // everything sent, to reproduce a failure
    std::vector<std::pair<double, double>> targets;

    double uni(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Places worth tapping: the centres of what is on screen now, refreshed from dumps.
    void learnTargets(const json& d) {
        targets.clear();
        for (const auto& o : d["objects"]) {
            std::string kind = o.value("kind", "");
            if (kind != "button" && kind != "image" && kind != "rect") continue;
            double w = o.value("w", 0.0), h = o.value("h", 0.0);
            if (w <= 0 || h <= 0 || w * h > 480 * 320 * 0.9) continue;
            targets.emplace_back(o.value("x", 0.0) + w / 2, o.value("y", 0.0) + h / 2);
        }
    }

    std::string point() {
        double x, y;
        if (!targets.empty() && pick(3) != 0) {
            auto [tx, ty] = targets[pick(static_cast<int>(targets.size()))];
            x = tx + uni(-4, 4);
            y = ty + uni(-4, 4);
        } else {
            x = uni(-10, 490);
            y = uni(-10, 330);
        }
        std::ostringstream s;
        s.precision(4);
        s << std::fixed << x << " " << y;
        return s.str();
    }

    // One event: a few script lines. Every random draw is a statement of its own: the order of
    // the operands of one expression differs between compilers, and a seed must replay anywhere.
    std::string next(const eng::AlertSpec* alert) {
        if (alert) {
            int n = static_cast<int>(alert->buttons.size());
            // Leaving the game is a relaunch, which the run handles; keep it rare.
            if (alert->title == "EXIT" && pick(20) != 0) return "alert 2";
            return "alert " + std::to_string(1 + pick(std::max(n, 1)));
        }
        switch (pick(20)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
                return "tap " + point();
            case 8: {  // a double tap
                const std::string p = point();
                const int pause = pick(200);
                return "tap " + p + "\nwait " + std::to_string(pause) + "\ntap " + p;
            }
            case 9: {  // a short drag
                std::string s = "down " + point();
                for (int i = 0, n = 1 + pick(4); i < n; ++i) {
                    const int pause = pick(100);
                    const std::string to = point();
                    s += "\nwait " + std::to_string(pause) + "\nmove " + to;
                }
                if (pick(8) == 0) return s + "\ncancel";
                const std::string to = point();
                return s + "\nup " + to;
            }
            case 10:
            case 11:
            case 12:
                return "wait " + std::to_string(pick(1501));
            case 13:
                return "key back down\nkey back up";
            case 14:
                return "tap 452 92";  // the menu button
            case 15: {                // the menu column
                const int x = 424 + pick(55);
                const int y = 115 + pick(155);
                return "tap " + std::to_string(x) + " " + std::to_string(y);
            }
            case 16:
                return "tap 27 292";  // the panel button
            case 17:
                return "tap " + std::to_string(80 + 42 * pick(10)) + " 296";  // an item slot
            case 18:
                return pick(2) ? "tap 55 233" : "tap 160 233";  // start / continue on the title
            default:
                return "wait " + std::to_string(pick(60));
        }
    }
};

struct Seed {
    uint64_t seed;
    int events;
};

class MonkeyTest : public ::testing::TestWithParam<Seed> {};

int eventsFor(int fallback) {
    if (const char* e = std::getenv("KORMATH_MONKEY_EVENTS")) return std::max(1, std::atoi(e));
    return fallback;
}

TEST_P(MonkeyTest, SurvivesAndKeepsTheRecordSound) {
    const Seed s = GetParam();
    const int events = eventsFor(s.events);
    std::string saveDir = test::makeTempDir("kormath-monkey-");
    Monkey m(s.seed);
    auto fail = [&](const std::string& why, int i) {
        FAIL() << "seed " << s.seed << ", event " << i << " of " << events << ": " << why
               << "\n--- script to reproduce (with --seed " << s.seed << ") ---\n"
               << m.script.str();
    };

    auto h = std::make_unique<test::Harness>(test::HarnessOptions{.saveDir = saveDir, .seed = s.seed});
    json last = h->run("wait 600\ndump");
    m.learnTargets(last);
    int relaunches = 0;
    std::set<std::string> scenes;
    // The live record, read straight from the current stage scene (a dump per event would cost more
    // than the event).
    auto liveRecord = [&]() -> game::Record {
        auto* stage = dynamic_cast<game::StageScene*>(h->engine().scenes().current());
        return stage ? stage->record() : nullptr;
    };
    for (int i = 0; i < events; ++i) {
        std::string ev = m.next(h->engine().alerts().current());
        m.script << ev << "\n";
        try {
            h->exec(ev);
        } catch (const std::exception& e) {
            return fail(std::string("exception: ") + e.what(), i);
        }
        if (auto rec = liveRecord()) {
            std::string p = kormath_test::recordProblem(*rec);
            if (!p.empty()) return fail("live record: " + p, i);
        }
        if (h->ended()) {
            // The player left the game: start it again on the same saves, as a phone would.
            auto saved = h->readSave("kormathData");
            if (!saved) return fail("save file unreadable after quitting", i);
            std::string p = kormath_test::recordProblem(*saved);
            if (!p.empty()) return fail("saved record: " + p, i);
            h.reset();
            h = std::make_unique<test::Harness>(test::HarnessOptions{.saveDir = saveDir, .seed = s.seed + i});
            h->exec("wait 600");
            m.script << "# relaunch\n";
            ++relaunches;
        }
        scenes.insert(h->engine().scenes().currentName());
        if (i % 25 == 0) m.learnTargets(h->dump());
    }

    // Leave play through the menu's return to the title, which saves; the file must then hold the
    // live record exactly.
    last = h->run("wait 1500\ndump");
    for (int tries = 0; tries < 5 && !last["alert"].is_null(); ++tries)
        last = h->run("alert 2\nwait 100\ndump");
    if (!last["record"].is_null() && last["scene"] != "Opening") {
        json live = last["record"];
        json d = h->run("key back up\nwait 1500\ntap 452 92\nwait 300\ntap 451 142\nwait 100\ndump");
        if (!d["alert"].is_null() && d["alert"].value("message", "").find("MENU") != std::string::npos) {
            live = d["record"];
            d = h->run("alert 1\nwait 2600\ndump");
            auto saved = h->readSave("kormathData");
            ASSERT_TRUE(saved.has_value()) << "save file is not valid JSON after the run";
            EXPECT_EQ(*saved, live) << "seed " << s.seed;
        }
    }
    auto saved = h->readSave("kormathData");
    ASSERT_TRUE(saved.has_value()) << "save file is not valid JSON after the run";
    EXPECT_EQ(kormath_test::recordProblem(*saved), "");
    std::string visited;
    for (const auto& n : scenes) visited += " " + n;
    std::cout << "seed " << s.seed << ": " << events << " events, " << relaunches
              << " relaunches, scenes:" << visited << "\n";
    RecordProperty("relaunches", relaunches);
    h.reset();
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest,
                         ::testing::Values(Seed{1, 20000}, Seed{2, 20000}, Seed{3, 20000}, Seed{4, 20000}),
                         [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

// A seed must give the same events under every compiler, so that a seed failing in the sanitizer
// build (clang) replays in the normal build (gcc). The digest is of the first events of one seed.
TEST(MonkeyReplay, ASeedGivesTheSameEventsUnderEveryCompiler) {
    Monkey m(7);
    m.targets = {{100, 100}, {240, 160}, {452, 92}};
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    std::string first;
    for (int i = 0; i < 3000; ++i) {
        std::string ev = m.next(nullptr);
        if (i < 40) first += ev + "\n";
        for (unsigned char c : ev + "\n") h = (h ^ c) * 1099511628211ull;
    }
    EXPECT_EQ(h, 12914121739280310071ull) << "first events:\n" << first;
}

}  // namespace
