/*
 * Reads the walkthrough text into stages of numbered command lines and plays each line against a
 * headless game. A player owns the running harness and its save folder, turns each line into input
 * or into a check on a fresh dump, and hands back an error text, where an empty one means success.
 * Separately, a table of predicates over the game's record finds puzzle items that are unused, not
 * held and no longer obtainable. Those checks only read a record, so they work equally on a live
 * one, a saved one or one built by hand. Leaving and continuing destroys the harness but keeps the
 * folder, which is how progress carries over.
 */
#pragma once
// The game's walkthrough (tests/game/walkthrough.txt) read as stages and played headless like a
// player: taps, waits, alert answers, the item panel and the viewer. The player keeps every line it
// sends to the game, so the same play can be fed to the real binary (the kill test) and the save
// after each stage can seed other runs (the monkey).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/data/names.h"
#include "game/scene/sceneRegistry.h"
#include "support/harness.h"

namespace walk {

using nlohmann::json;

// One command with its place in the file, so that a failure can point at the exact walkthrough
// line.
struct Line {
    int no = 0;        // line number in the file
    std::string text;  // without its comment
};

// The name is what error texts and tests quote; the lines are played strictly in this order.
struct Stage {
    std::string name, title;
    std::vector<Line> lines;
};

// Strips \r as well, so a file with Windows line ends reads the same. The early return matters:
// for a blank string the search gives npos, and substr from there would throw.
inline std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

inline std::string walkthroughPath() {
    return std::string(KORMATH_SOURCE_DIR) + "/tests/game/walkthrough.txt";
}

// The stages of the walkthrough in their order.
inline std::vector<Stage> loadStages() {
    // A file that can't be opened raises no error here: the loop simply never runs and the list
    // comes back empty, so a caller that needs stages has to check the count.
    std::ifstream in(walkthroughPath());
    std::vector<Stage> stages;
    int no = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++no;
        // Everything from the first # is dropped, wherever it stands, so no command can contain
        // that character. Without one, find gives npos and the whole line is kept.
        std::string t = trim(raw.substr(0, raw.find('#')));
        if (t.empty()) continue;
        // A header needs the word and a space after it. For example "stage cellar: Going down"
        // gives the name "cellar" and the title "Going down"; without a colon the whole rest is
        // the name.
        if (t.rfind("stage ", 0) == 0) {
            std::string rest = trim(t.substr(6));
            const auto colon = rest.find(':');
            Stage s;
            s.name = trim(rest.substr(0, colon));
            // The test for npos is needed because npos + 1 wraps to 0, which would repeat the name
            // as the title.
            s.title = colon == std::string::npos ? "" : trim(rest.substr(colon + 1));
            stages.push_back(std::move(s));
            continue;
        }
        // A command before the first header belongs to no stage, and calling back() on the empty
        // list would be undefined.
        if (stages.empty())
            throw std::runtime_error("walkthrough line " + std::to_string(no) + ": no stage yet");
        stages.back().lines.push_back({no, t});
    }
    return stages;
}

// The item number of an item word of the game's list ("oiler" -> 3), or 0.
inline int itemNumber(const std::string& word) {
// Each entry of the item list expands to one comparison against its word turned into a string. The
// 0 after the list can mean "not found" because item numbers start at 1.
#define WALK_ITEM(n, w) \
    if (word == #w) return n;
    KORMATH_ITEMS(WALK_ITEM)
#undef WALK_ITEM
    return 0;
}

// Sent only when a dump says the panel is closed, and followed by its own wait.
inline constexpr const char* kPanelButton = "tap 27.5 292.5";

// ---- the soft-lock check ----
inline int num(const json& r, const char* k) {
    // A field that is missing or isn't a number counts as 0, so a flag that was never written
    // reads as "not happened yet". JSON true isn't a number either and also gives 0.
    return r.contains(k) && r[k].is_number() ? r[k].get<int>() : 0;
}
// Items are numbered from 1 but stored from 0, so item 35 is at index 34. The record must have a
// list that long: the const lookup neither adds nor checks entries.
inline int item(const json& r, int n) { return r["item"][n - 1]; }
// Any value but 0 counts as held, since some items have several states; an oil can at 2 is held
// just as one at 1 is.
inline bool holdsAny(const json& r, std::initializer_list<int> ns) {
    for (int n : ns)
        if (item(r, n) != 0) return true;
    return false;
}

// What the puzzle chain needs of an item: when it has done all its work, what counts as having it
// (held in any of its forms, or placed where it works), and when it still lies where it is found.
struct Need {
    // The text reported when the chain is stuck. A test compares two of these word for word, so
    // rewording them means changing that test too.
    const char* what;
    // Each gets the whole record, because an item's fate may depend on other items and on flags
    // set in scenes.
    std::function<bool(const json&)> done, have, lies;
};

// clang-format off
inline const std::vector<Need>& chainNeeds() {
    // Built once, on the first call; the row order is also the order of the report. Some rows look
    // at another item to decide whether theirs can still be had: the book key needs the pliers
    // held or not yet taken. Losing the pliers early therefore reports both.
    static const std::vector<Need> needs = {
        {"pliers (wire on the cupboard, key in the lamp)",
         [](const json& r) {
             // Both jobs must be finished. With the wire cut but neither the book key taken nor
             // the shelf opened, the pliers are still needed, even though half their work is done.
             return num(r, "main_d_shelf_harigane") == 1 &&
                    (num(r, "item_book_key") == 1 || num(r, "main_g_shelf_key") == 1);
         },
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
         // wrapped around the stick, it can no longer take the bulb
         [](const json& r) { return holdsAny(r, {17}) || (num(r, "main_c_dennkyuu") == 1 && holdsAny(r, {25, 26, 27})); },
         [](const json& r) { return num(r, "item_nuno") == 0; }},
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
inline std::vector<std::string> stuckOn(const json& r) {
    // A need is reported only when all three answers are no. In a record with item_nipper at 1,
    // item 1 at 0 and the book key not taken, the pliers aren't done, held or lying anywhere, so
    // they are listed; setting item 1 to 1 clears them.
    std::vector<std::string> out;
    for (const auto& n : chainNeeds())
        if (!n.done(r) && !n.have(r) && !n.lies(r)) out.push_back(n.what);
    return out;
}
// Gives an empty string for an empty list, which is what the tests compare with when nothing is
// stuck; two entries come out as "a; b".
inline std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : "; ") + x;
    return s;
}

// Owns one save folder for its whole life and one running game at a time, which relaunch replaces.
class Player {
public:
    // A game on a fresh save folder, booted and waiting on the title.
    Player() : dir_(test::makeTempDir("kormath-walk-")) { launch(); }
    ~Player() {
        // The game goes first, so that nothing is still using the folder when it is deleted. The
        // error_code form keeps a failed deletion from throwing out of the destructor, which would
        // end the program.
        h.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would share the folder, and the first of the two to be destroyed would delete it
    // under the other.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Plays one stage. On the first thing that goes wrong, stops and returns what happened.
    std::string play(const Stage& s) {
        for (size_t i = 0; i < s.lines.size(); ++i) {
            const Line& l = s.lines[i];
            // Looks one line ahead within the stage only, so a tap on the last line always gets
            // the default pause.
            const bool waitFollows = i + 1 < s.lines.size() && s.lines[i + 1].text.rfind("wait ", 0) == 0;
            std::string err;
            // Printed before the step runs, so the last line of the trace is the one that failed
            // or hung.
            if (trace_)
                std::cerr << "[" << s.name << ":" << l.no << " in " << scene() << "] " << l.text << "\n";
            // Bad numbers and JSON values of the wrong type throw inside a step; catching them
            // here gives them the same stage and line report as an ordinary failure.
            try {
                err = step(l.text, waitFollows);
            } catch (const std::exception& e) {
                err = e.what();
            }
            if (!err.empty())
                return "stage " + s.name + ", walkthrough line " + std::to_string(l.no) + " (" + l.text +
                       "): " + err;
        }
        return "";
    }

    // Leaves the game and starts it again on the same saves, continuing from the title.
    std::string relaunch() {
        // The old game must be gone before the new one starts on the same folder; assigning the
        // new harness directly would build it while the old one was still alive.
        h.reset();
        launch();
        send("wait 2100");
        send("tap 160 233.5");  // continue
        send("wait 2700");
        return h->engine().scenes().currentName() == "main_a" ? "" : "continue did not enter view A";
    }

    json dump() { return h->dump(); }
    const std::string& dir() const { return dir_; }
    // Null when the dump holds no record, so callers check for an object before reading fields.
    json record() { return dump()["record"]; }
    // Reads the save file, not the running game, so it can lag behind record() until the game
    // saves.
    std::optional<json> saved() const { return h->readSave("kormathData"); }
    std::string scene() const { return h->engine().scenes().currentName(); }

    // Scenes of the game that are not built.
    std::vector<std::string> missingScenes() const {
        // Lets a test tell a walkthrough that ran into unbuilt scenes, which is skipped, from a
        // real failure.
        std::vector<std::string> out;
        for (const auto& n : game::allSceneNames())
            if (!h->engine().scenes().isRegistered(n)) out.push_back(n);
        return out;
    }

    // Every line sent to the game since the start (the title's start-up wait included).
    std::string script;
    // Public so that tests can drive the game directly; lines sent that way bypass send() and
    // don't appear in the script.
    std::unique_ptr<test::Harness> h;

private:
    void launch() {
        h = std::make_unique<test::Harness>(test::HarnessOptions().withSaveDir(dir_));
        // The script starts over with each launch, so it replays only against the saves as they
        // stood at that moment.
        script.clear();
    }
    void send(const std::string& line) {
        // Recorded before it is executed, so a line that throws is still in the script.
        script += line + "\n";
        h->exec(line);
    }

    // Returns an empty string on success. Words missing from the line leave a and b empty, and the
    // branches below deal with that.
    std::string step(const std::string& t, bool waitFollows) {
        std::istringstream in(t);
        std::string cmd;
        in >> cmd;
        std::string a, b;
        in >> a >> b;
        if (cmd == "tap" || cmd == "alert") {
            send(t);
            // A default pause for the game to react, left out when the walkthrough gives its own
            // so that its timing holds exactly.
            if (!waitFollows) send("wait 350");
            return "";
        }
        // Passed on unchanged with no added pause, so the timing of a drag is entirely up to the
        // walkthrough.
        if (cmd == "wait" || cmd == "down" || cmd == "move" || cmd == "up") {
            send(t);
            return "";
        }
        if (cmd == "select" || cmd == "view") {
            const int n = itemNumber(a);
            if (!n) return "no item named " + a;
            json d = dump();
            if (!d["panel"]["open"].get<bool>()) {
                send(kPanelButton);
                send("wait 600");
                // The first dump predates the opening, so the item buttons have to be looked up in
                // a new one.
                d = dump();
            }
            // Points into d, so d must not be assigned again while the button is in use.
            const json* button = nullptr;
            for (const auto& o : d["objects"])
                if (o["name"].is_string() && o["name"] == "item" + std::to_string(n)) button = &o;
            if (!button) return a + " (item " + std::to_string(n) + ") is not in the panel";
            std::ostringstream tap;
            // Taps 24 units right of and below the reported position: a button at 100, 200 gives
            // "tap 124 224".
            tap << "tap " << (*button)["x"].get<double>() + 24 << " " << (*button)["y"].get<double>() + 24;
            send(tap.str());
            send("wait 350");
            // Viewing is a second tap on the same spot after the selecting one. Each form then
            // checks its own result, so a tap that missed fails here and not some lines later.
            if (cmd == "view") {
                send(tap.str());
                send("wait 350");
                const int shown = dump()["viewerItem"];
                if (shown != n) return "the viewer shows item " + std::to_string(shown);
            } else {
                const int sel = dump()["selectedItem"];
                if (sel != n) return "selected item is " + std::to_string(sel);
            }
            return "";
        }
        if (cmd == "at") {
            return scene() == a ? "" : "in " + scene();
        }
        if (cmd == "see") {
            std::string shown;
            const json d = dump();
            for (const auto& o : d["objects"]) {
                std::string img = o["image"].is_string() ? o["image"].get<std::string>() : "";
                // Leaves the bare file name: "img/a/back_002.png" becomes "back_002". With no
                // slash, npos + 1 is 0 and the name is kept whole.
                img = img.substr(img.find_last_of('/') + 1);
                img = img.substr(0, img.find('.'));
                const std::string name = o["name"].is_string() ? o["name"].get<std::string>() : "";
                // Either the object's name or its picture may match, but an object with alpha 0
                // doesn't count as seen.
                if ((name == a || img == a) && o["alpha"].get<double>() > 0) return "";
                if (!img.empty()) shown += " " + img;
            }
            return a + " is not on screen; shown:" + shown;
        }
        // "expect" reads a field of the live record, "saved" the same from the save file, and
        // "holds" an item's value in the live record. "holds oiler 3" asks for exactly 3 at index
        // 2, not merely for the oiler being held.
        if (cmd == "expect" || cmd == "holds" || cmd == "saved") {
            json rec;
            if (cmd == "saved") {
                auto s = saved();
                if (!s) return "no readable save file";
                rec = *s;
            } else {
                rec = record();
            }
            if (!rec.is_object()) return "no record (in " + scene() + ")";
            // Throws when the value is missing or not a number; play() turns that into an error
            // for this line.
            const int want = std::stoi(b);
            int got;
            if (cmd == "holds") {
                const int n = itemNumber(a);
                if (!n) return "no item named " + a;
                got = rec["item"][n - 1];
            } else {
                // Checked first because looking up a missing field would add a null, and
                // converting that would fail with a message that doesn't name the field.
                if (!rec.contains(a)) return "the record has no field " + a;
                got = rec[a];
            }
            return got == want ? "" : a + " is " + std::to_string(got);
        }
        // A misspelt command fails the stage instead of being passed over.
        return "unknown walkthrough line";
    }

    std::string dir_;
    // KORMATH_WALK_TRACE=1 prints every walkthrough line with the scene it is played in.
    const bool trace_ = std::getenv("KORMATH_WALK_TRACE") != nullptr;
};

}  // namespace walk
