// The monkey: a seeded random player that taps anywhere, drags, waits, answers alerts, presses the
// back key and plays with the menu and the panel, fast. After every event the live record must be
// sound; at the end the save file must hold exactly the live record. A failing seed prints the
// script that reproduces it (feed it to `kormath --headless --script FILE`).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/initSaveDataT.h"
#include "game/recordInvariants.h"
#include "game/scene/stageScene.h"
#include "support/harness.h"
#include "test_walkthrough.h"

namespace {

using nlohmann::json;

struct Monkey {
    explicit Monkey(uint64_t seed) : rng(seed) {}
    std::mt19937_64 rng;
    bool keepGame = false;      // on the title, always continue (never start the game afresh)
    std::ostringstream script;  // everything sent, to reproduce a failure
    std::vector<std::pair<double, double>> targets;
    std::vector<std::pair<double, double>> controls;  // the buttons among the targets

    double uni(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Places worth tapping: the centres of what is on screen now, refreshed from dumps.
    void learnTargets(const json& d) {
        targets.clear();
        controls.clear();
        for (const auto& o : d["objects"]) {
            std::string kind = o.value("kind", "");
            if (kind != "button" && kind != "image" && kind != "rect") continue;
            double w = o.value("w", 0.0), h = o.value("h", 0.0);
            if (w <= 0 || h <= 0 || w * h > 480 * 320 * 0.9) continue;
            targets.emplace_back(o.value("x", 0.0) + w / 2, o.value("y", 0.0) + h / 2);
            // The menu and the panel have events of their own.
            const std::string name = o["name"].is_string() ? o["name"].get<std::string>() : "";
            if (kind == "button" && name != "backToOpeningButton" && name != "itemButton")
                controls.push_back(targets.back());
        }
    }

    std::string point() {
        double x, y;
        if (keepGame && !controls.empty() && pick(2) != 0) {  // mostly what can be tapped
            auto [tx, ty] = controls[pick(static_cast<int>(controls.size()))];
            x = tx + uni(-4, 4);
            y = ty + uni(-4, 4);
        } else if (!targets.empty() && pick(3) != 0) {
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
            if (keepGame && alert->title == "START") return "alert 2";  // keep the game in play
            return "alert " + std::to_string(1 + pick(std::max(n, 1)));
        }
        int kind = pick(20);
        // Kept in a game, it mostly plays on instead of leaving for the menu or the back key.
        if (keepGame && kind >= 13 && kind <= 15 && pick(8) != 0) kind = 0;
        switch (kind) {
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
            case 18: {
                const bool start = pick(2) != 0;
                return start && !keepGame ? "tap 55 233" : "tap 160 233";  // start / continue on the title
            }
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

// The monkey let loose on saves taken along the walkthrough, so that between them it reaches every
// scene of the game: each save continues a game at one stage of the puzzle chain. Besides the
// record's invariants, no event may leave the chain without an item it still needs.
TEST(MonkeyAlongTheChain, ReachesEverySceneFromSavesAlongTheWalkthrough) {
    // The saves after these stages of the walkthrough, each with the way a player walks from view A to
    // where it opens something up (taps as in the walkthrough), and what only it opens up.
    const std::string toE = "tap 452.5 160\ntap 240 195\ntap 145 235\ntap 225 170\n";  // B, its door, E
    const std::string toF = toE + "tap 350 155\ntap 170 230\ntap 240 190\n";           // the house door, F
    const std::string toDoorE = toE + "tap 350 155\n";
    const std::string toG = toF + "tap 22.5 160\n", toH = toG + "tap 22.5 160\n";
    struct Entry {
        std::string stage, route;
    };
    const std::vector<Entry> entries = {
        {"oiler", ""},                               // the knob socket, the metal box's lock, the wall
        {"woodbox", "tap 22.5 160\ntap 305 260\n"},  // the wooden box behind the open cupboard
        {"house_door", toDoorE + "tap 170 230\n"},   // the plate at the foot of the opened house door
        {"house_door", toH},                         // view H's dark lamp
        {"lamp", "tap 22.5 160\ntap 22.5 160\ntap 390 160\n"},  // the cart in view C and its lamp
        {"window_floor", toG},                                  // the lit floor of view G
        {"window_floor", toH + "tap 110 135\n"},                // the switch box's lock
        {"lights", toF + "tap 75 240\n"},                       // the cabinet and its crack
        {"lights", toG + "tap 225 205\n"},                      // view G's shelf lock
        {"desk_cigar", toF + "tap 310 230\n"},                  // the desk and the cigar box
        {"passage_lid", "tap 22.5 160\ntap 22.5 160\ntap 240 255\ntap 260 120\ntap 25 237.5\ntap 22.5 245\n"},
        {"unlock", ""},  // the ending
    };
    std::vector<std::string> at;
    for (const auto& e : entries) at.push_back(e.stage);
    std::vector<std::pair<std::string, json>> saves;
    std::string stopped;
    {
        walk::Player p;
        for (const auto& s : walk::loadStages()) {
            const std::string err = p.play(s);
            if (!err.empty()) {
                if (p.missingScenes().empty()) FAIL() << err;
                stopped = err;
                break;
            }
            if (std::find(at.begin(), at.end(), s.name) != at.end()) saves.emplace_back(s.name, *p.saved());
        }
    }
    const int events = eventsFor(8000);
    std::set<std::string> reached;
    for (size_t k = 0; k < entries.size(); ++k) {
        const std::string& stage = entries[k].stage;
        auto found =
            std::find_if(saves.begin(), saves.end(), [&](const auto& sv) { return sv.first == stage; });
        if (found == saves.end()) continue;  // the walkthrough stopped before this stage
        const json& rec = found->second;
        const uint64_t seed = 100 + k;
        Monkey m(seed);
        m.keepGame = true;
        const std::string dir = test::makeTempDir("kormath-monkey-chain-");
        auto h =
            std::make_unique<test::Harness>(test::HarnessOptions().noBoot().withSaveDir(dir).withSeed(seed));
        h->writeSave("isFirstAccess", json::object());
        h->writeSave("gameSelect", game::initialGameSelect());
        h->writeSave("kormathData", rec);
        h->boot();
        // Back in the room from the title, the player walks to the entry's place again.
        auto walkThere = [&] {
            std::istringstream route(entries[k].route);
            for (std::string line; std::getline(route, line);) {
                h->exec(line + "\nwait 400");
                m.script << line << "\nwait 400\n";
            }
        };
        h->exec("wait 2100\ntap 160 233.5\nwait 2700");  // continue
        walkThere();
        const std::string from = h->engine().scenes().currentName();
        m.learnTargets(h->dump());
        std::set<std::string> scenes;
        std::string lastScene = from;
        for (int i = 0; i < events; ++i) {
            std::string ev = m.next(h->engine().alerts().current());
            m.script << ev << "\n";
            try {
                h->exec(ev);
            } catch (const std::exception& e) {
                FAIL() << "save after " << stage << ", seed " << seed << ", event " << i << ": " << e.what()
                       << "\n--- script (continue first) ---\n"
                       << m.script.str();
            }
            auto* st = dynamic_cast<game::StageScene*>(h->engine().scenes().current());
            if (st && st->record()) {
                std::string p = kormath_test::recordProblem(*st->record());
                // What a move saved must never leave the chain stuck (inside a scene an item may be
                // between two states while a sequence runs).
                if (p.empty() && h->engine().scenes().currentName() != lastScene)
                    if (auto saved = h->readSave("kormathData")) {
                        p = walk::joined(walk::stuckOn(*saved));
                        if (!p.empty()) p = "the save leaves the chain stuck on: " + p;
                    }
                if (!p.empty())
                    FAIL() << "save after " << stage << ", seed " << seed << ", event " << i << ": " << p
                           << "\n--- script (continue first) ---\n"
                           << m.script.str();
            }
            // The player leaves the game now and then (or the phone ends it) and comes back to the
            // entry's place, so the play stays around what the save opens up.
            if (h->ended() || (i + 1) % 400 == 0) {
                h.reset();
                h = std::make_unique<test::Harness>(
                    test::HarnessOptions().withSaveDir(dir).withSeed(seed + i));
                h->exec("wait 2100\ntap 160 233.5\nwait 2700");
                m.script << "# relaunch and continue\nwait 2100\ntap 160 233.5\nwait 2700\n";
                walkThere();
            }
            std::string now = h->engine().scenes().currentName();
            if (lastScene == "Opening" && now == "main_a") {
                h->exec("wait 2700");
                m.script << "wait 2700\n";
                walkThere();
                now = h->engine().scenes().currentName();
            }
            // A new scene has new things to tap.
            if (i % 25 == 0 || now != lastScene) m.learnTargets(h->dump());
            lastScene = now;
            scenes.insert(now);
        }
        std::string list;
        for (const auto& n : scenes) list += " " + n;
        std::cout << "save after " << stage << ", from " << from << " (seed " << seed << ", " << events
                  << " events):" << list << "\n";
        reached.insert(scenes.begin(), scenes.end());
        h.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::vector<std::string> missed;
    for (const auto& n : game::allSceneNames())
        if (!reached.count(n)) missed.push_back(n);
    if (!stopped.empty())
        GTEST_SKIP() << "the walkthrough stops at " << stopped
                     << "; not reached yet:" << walk::joined(missed);
    EXPECT_EQ(walk::joined(missed), "") << "scenes no save along the chain led the monkey to";
}

}  // namespace
