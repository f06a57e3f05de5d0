// Damaged save files: whatever is found in the documents directory, start-up never crashes, the
// player's data is never destroyed without a copy, and the game can be played afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json goodRecord() {
    json r = json::object();
    r["item"] = json::array();
    for (int i = 0; i < 35; ++i) r["item"].push_back(0);
    return r;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

enum class Kind { Text, Directory, Unreadable };

struct Damage {
    const char* label;
    const char* file;  // which record is damaged
    Kind kind;
    std::string content;
};

std::string huge() {
    std::string s = "{\"item\":[";
    for (int i = 0; i < 100'000; ++i) s += "0,";
    return s + "0], \"x\": \"" + std::string(4'000'000, 'a') + "\"}";
}
std::string binary() {
    std::string s;
    for (int i = 0; i < 4096; ++i) s.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    return s;
}
std::string withItems(int n, const std::string& value = "0") {
    std::string s = "{\"game_start\":1,\"item\":[";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + value;
    return s + "]}";
}

void PrintTo(const Damage& d, std::ostream* os) { *os << d.label; }

class DamagedSave : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, StartUpSurvivesKeepsTheDataAndStaysPlayable) {
    const Damage& d = GetParam();
    test::Harness h({.boot = false});
    // A complete set of records first, then the damage.
    h.writeSave("isFirstAccess", json::object());
    h.writeSave("gameSelect", json{{"game", 1}, {"sorvel_clear", 0}, {"mirrash_clear", 0}});
    h.writeSave("kormathData", goodRecord());
    fs::path target = h.savePath(d.file);
    fs::remove(target);
    switch (d.kind) {
        case Kind::Text:
            h.writeSaveText(d.file, d.content);
            break;
        case Kind::Directory:
            fs::create_directories(target / "inner");
            std::ofstream(target / "inner" / "keep") << "player data";
            break;
        case Kind::Unreadable:
            h.writeSaveText(d.file, d.content);
            chmod(target.c_str(), 0);
            break;
    }

    ASSERT_NO_THROW(h.boot());
    json dump = h.run("wait 2000\ndump");
    EXPECT_EQ(dump["scene"], "Opening") << d.label;

    // Nothing destroyed silently: either the damaged thing is still where it was, untouched, or a
    // copy of it sits beside it under a "damaged" name.
    bool stillThere = false, keptAside = false;
    if (d.kind == Kind::Directory) {
        stillThere = fs::exists(target / "inner" / "keep");
        for (auto& e : fs::directory_iterator(h.saveDir()))
            if (e.path().filename().string().rfind(std::string(d.file) + ".damaged-", 0) == 0 &&
                fs::exists(e.path() / "inner" / "keep"))
                keptAside = true;
    } else {
        chmod(target.c_str(), 0644);
        stillThere = fs::is_regular_file(target) && slurp(target) == d.content;
        for (auto& e : fs::directory_iterator(h.saveDir()))
            if (e.path().filename().string().rfind(std::string(d.file) + ".damaged-", 0) == 0 &&
                slurp(e.path()) == d.content)
                keptAside = true;
    }
    // An empty record holds nothing of the player's, so replacing it without a copy is fine.
    bool emptyRecord = d.kind == Kind::Text && (d.content == "{}" || d.content == "[]");
    EXPECT_TRUE(stillThere || keptAside || emptyRecord)
        << d.label << ": the damaged " << d.file << " was destroyed";

    // Playable: start a game (answering the question if a game seems to be in progress), reach the
    // room, pick up the oiler, come back: the save then holds a sound record.
    dump = h.run("tap 55 233\nwait 200\ndump");
    if (!dump["alert"].is_null()) dump = h.run("alert 1\nwait 200\ndump");
    dump = h.run("wait 2700\ndump");
    ASSERT_EQ(dump["scene"], "main_a") << d.label;
    // (the second tap on the same spot waits out the double-tap time, or it would count as a double tap)
    h.run("tap 95 230\nwait 100\ntap 180 130\nwait 400\ntap 180 130\nwait 400\ntap 25 237\nwait 100");
    auto saved = h.readSave("kormathData");
    ASSERT_TRUE(saved.has_value()) << d.label;
    ASSERT_TRUE((*saved)["item"].is_array()) << d.label;
    EXPECT_EQ((*saved)["item"][2], 1) << d.label << ": the oiler should be held";
    EXPECT_EQ((*saved)["game_start"], 1) << d.label;
}

const Damage kDamages[] = {
    {"empty file", "kormathData", Kind::Text, ""},
    {"truncated JSON", "kormathData", Kind::Text,
     R"({"item":[0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"game_st)"},
    {"binary garbage", "kormathData", Kind::Text, binary()},
    {"huge file", "kormathData", Kind::Text, huge()},
    {"item is a text", "kormathData", Kind::Text, R"({"item":"lots","game_start":1})"},
    {"flags are texts and lists", "kormathData", Kind::Text,
     R"({"item":[],"game_start":"1","main_a_stone":[2],"tubo_water":{"a":1}})"},
    {"item of 34 entries", "kormathData", Kind::Text, withItems(34)},
    {"item of 36 entries", "kormathData", Kind::Text, withItems(36)},
    {"negative values", "kormathData", Kind::Text, withItems(35, "-1")},
    {"fractional values", "kormathData", Kind::Text, withItems(35, "0.5")},
    {"nested junk", "kormathData", Kind::Text,
     R"({"item":[[[[[]]]]],"a":{"b":{"c":{"d":[1,{"e":null}]}}},"game_start":null})"},
    {"a JSON number", "kormathData", Kind::Text, "42"},
    {"empty object", "kormathData", Kind::Text, "{}"},
    {"empty list", "kormathData", Kind::Text, "[]"},
    {"unreadable record", "kormathData", Kind::Unreadable, withItems(35)},
    {"directory in place of the record", "kormathData", Kind::Directory, ""},
    {"gameSelect garbage", "gameSelect", Kind::Text, "\x01\x02 not json"},
    {"gameSelect empty object", "gameSelect", Kind::Text, "{}"},
    {"isFirstAccess garbage", "isFirstAccess", Kind::Text, "{{{{"},
    {"isFirstAccess is a directory", "isFirstAccess", Kind::Directory, ""},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedSave, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string n = info.param.label;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace

// ---- Records over the size and nesting limits, lost folders, two games on one folder ----------

namespace {

std::string nested(int depth) {
    std::string s = "{\"game_start\":1,\"item\":[0],\"x\":";
    s += std::string(depth, '[');
    s += std::string(depth, ']');
    return s + "}";
}

// A complete set of records with a game in progress; `extra` is added to the stage record's text.
void writeRecordsInProgress(test::Harness& h, const std::string& extraField = "") {
    h.writeSave("isFirstAccess", json::object());
    h.writeSave("gameSelect", json{{"game", 1}, {"sorvel_clear", 0}, {"mirrash_clear", 0}});
    json r = goodRecord();
    r["game_start"] = 1;
    r["item"][2] = 1;
    std::string text = r.dump();
    if (!extraField.empty()) text = text.substr(0, text.size() - 1) + "," + extraField + "}";
    h.writeSaveText("kormathData", text);
}

std::vector<std::string> asideCopies(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> r;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) r.push_back(e.path().string());
    return r;
}

struct OverLimit {
    const char* label;
    std::function<void(const fs::path&)> make;  // writes the damaged kormathData
    std::function<bool(const fs::path&)> isTheOriginal;
};

void PrintTo(const OverLimit& d, std::ostream* os) { *os << d.label; }

class RecordOverLimit : public ::testing::TestWithParam<OverLimit> {};

// The record is read at start-up, continued, dumped and saved at the first scene change: a record
// over a limit must be kept aside whole and the game must start afresh, every launch.
TEST_P(RecordOverLimit, IsKeptAsideAndTheGameStartsAfresh) {
    const OverLimit& d = GetParam();
    test::Harness h({.boot = false});
    writeRecordsInProgress(h);
    fs::remove(h.savePath("kormathData"));
    d.make(h.savePath("kormathData"));

    auto t0 = std::chrono::steady_clock::now();
    ASSERT_NO_THROW(h.boot());
    json dump = h.run("wait 2000\ndump");
    double startUp = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << d.label << ": start-up to the title took " << startUp << " s\n";
    RecordProperty("startUpMs", static_cast<int>(startUp * 1000));
    EXPECT_EQ(dump["scene"], "Opening");
    // Continuing finds no game in progress, rather than the record that was kept aside.
    dump = h.run("tap 160 233\nwait 3000\ndump");
    EXPECT_EQ(dump["scene"], "Opening") << d.label << ": the record over the limits was continued";

    auto aside = asideCopies(h.saveDir(), "kormathData.damaged-");
    ASSERT_EQ(aside.size(), 1u) << d.label << ": the record should be kept aside";
    EXPECT_TRUE(d.isTheOriginal(aside[0])) << d.label;
    auto fresh = h.readSave("kormathData");
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ((*fresh)["game_start"], 0);

    // Continue into the room and leave it: dumps and saves work on the fresh record.
    dump = h.run("tap 55 233\nwait 200\ndump");
    if (!dump["alert"].is_null()) dump = h.run("alert 1\nwait 200\ndump");
    dump = h.run("wait 2700\ntap 95 230\nwait 400\ndump");
    EXPECT_EQ(dump["scene"], "main_a_mini_tubo");
    EXPECT_EQ(h.readSave("kormathData").value()["game_start"], 1);
}

const OverLimit kOverLimits[] = {
    {"nested 80000 deep", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << nested(80'000); },
     [](const fs::path& p) { return slurp(p) == nested(80'000); }},
    {"nested 65 deep", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << nested(64); },
     [](const fs::path& p) { return slurp(p) == nested(64); }},
    {"sparse 100 GB",
     [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "{\"game_start\":1,\"item\":[0]}";
         fs::resize_file(p, 100ull << 30);
     },
     [](const fs::path& p) { return fs::file_size(p) == (100ull << 30); }},
    {"valid 100 MB record",
     [](const fs::path& p) {
         std::ofstream(p, std::ios::binary)
             << "{\"game_start\":1,\"item\":[0],\"x\":\"" << std::string(100u << 20, 'a') << "\"}";
     },
     [](const fs::path& p) { return fs::file_size(p) > (100u << 20); }},
};

INSTANTIATE_TEST_SUITE_P(Limits, RecordOverLimit, ::testing::ValuesIn(kOverLimits), [](const auto& info) {
    std::string n = info.param.label;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(RecordLimits, NestingUpToTheLimitIsAnOrdinaryRecord) {
    test::Harness h({.boot = false});
    writeRecordsInProgress(h, "\"x\":" + std::string(60, '[') + std::string(60, ']'));
    h.boot();
    h.run("wait 1000");
    EXPECT_TRUE(asideCopies(h.saveDir(), "kormathData.damaged-").empty());
    EXPECT_EQ(h.readSave("kormathData").value()["game_start"], 1);
}

// The real game as a child process: arguments, an optional limit on the size of files it writes
// (a full disk, as far as the game can tell), standard input from a pipe or /dev/null.
struct Game {
    pid_t pid = -1;
    int stdinFd = -1;  // write end of its standard input, when asked for
    fs::path out, err;

    int wait() {
        if (stdinFd >= 0) ::close(stdinFd), stdinFd = -1;
        int st = 0;
        while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
};

Game startGame(const std::string& saveDir, const std::string& script, const fs::path& outDir, bool pipeIn,
               rlim_t fileSizeLimit = RLIM_INFINITY) {
    Game g;
    g.out = outDir / "out";
    g.err = outDir / "err";
    int in[2] = {-1, -1};
    if (pipeIn && ::pipe2(in, O_CLOEXEC) != 0) return g;
    std::vector<std::string> args = {KORMATH_BINARY, "--headless", "--script", script,
                                     "--save-dir",   saveDir,      "--assets", KORMATH_CONTENT_DIR};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = g.out.string(), errPath = g.err.string();
    g.pid = ::fork();
    if (g.pid == 0) {
        int i = pipeIn ? in[0] : ::open("/dev/null", O_RDONLY);
        int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(i, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        if (fileSizeLimit != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit rl = {fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &rl);
        }
        ::execv(KORMATH_BINARY, argv.data());
        ::_exit(127);
    }
    if (pipeIn) {
        ::close(in[0]);
        g.stdinFd = in[1];
    }
    return g;
}

// When a marker record is lost, start-up writes the records afresh; the game in progress is copied
// aside first. If that copy cannot be written, the record must stay as it is.
TEST(RecordReset, DiskFullDuringTheResetKeepsTheGameInProgress) {
    test::Harness prep({.boot = false});
    // The stage record is larger than the files the game may write; the initial records are not.
    writeRecordsInProgress(prep, "\"notes\":\"" + std::string(20000, 'n') + "\"");
    fs::remove(prep.savePath("gameSelect"));
    const std::string before = prep.readSaveText("kormathData").value();

    fs::path work = test::makeTempDir("kormath-reset-");
    Game g = startGame(prep.saveDir(), "-", work, false, 8192);
    ASSERT_GT(g.pid, 0);
    EXPECT_EQ(g.wait(), 0) << slurp(g.err);
    EXPECT_EQ(prep.readSaveText("kormathData").value(), before) << "the game in progress was overwritten";
    EXPECT_NE(slurp(g.err).find("kormathData"), std::string::npos) << "no warning: " << slurp(g.err);
    // The marker records were written, so the next launch continues the game.
    EXPECT_TRUE(prep.readSave("gameSelect").has_value());
    fs::remove_all(work);
}

TEST(SaveFolderLock, ASecondGameOnTheSameFolderSaysSoAndExits) {
    test::Harness prep({.boot = false});
    writeRecordsInProgress(prep);
    const std::string before = prep.readSaveText("kormathData").value();
    fs::path work = test::makeTempDir("kormath-lock-");
    fs::create_directories(work / "a");
    fs::create_directories(work / "b");
    fs::create_directories(work / "c");

    Game first = startGame(prep.saveDir(), "-", work / "a", true);
    ASSERT_GT(first.pid, 0);
    // Once the first game has answered a dump it holds the folder.
    const std::string cmd = "wait 100\ndump\n";
    ASSERT_EQ(::write(first.stdinFd, cmd.data(), cmd.size()), static_cast<ssize_t>(cmd.size()));
    for (int i = 0; i < 600 && slurp(first.out).find('\n') == std::string::npos; ++i) ::usleep(50'000);
    ASSERT_NE(slurp(first.out).find('\n'), std::string::npos)
        << "the first game did not start: " << slurp(first.err);

    std::ofstream(work / "script") << "wait 3000\ntap 160 233\nwait 3000\ntap 95 230\nwait 500\ndump\n";
    Game second = startGame(prep.saveDir(), (work / "script").string(), work / "b", false);
    EXPECT_EQ(second.wait(), 2);
    EXPECT_NE(slurp(second.err).find("already running"), std::string::npos) << slurp(second.err);
    EXPECT_EQ(slurp(second.out), "") << "the second game ran the script";
    EXPECT_EQ(prep.readSaveText("kormathData").value(), before);

    EXPECT_EQ(first.wait(), 0);
    // The folder is free again once the first game has ended.
    Game third = startGame(prep.saveDir(), (work / "script").string(), work / "c", false);
    EXPECT_EQ(third.wait(), 0) << slurp(third.err);
    fs::remove_all(work);
}

// The game itself (its own stack, not the test's) on a record nested 80,000 deep: continuing,
// dumping and leaving a scene, at two launches in a row.
TEST(RecordLimits, TheGameOutlivesADeepRecordAtEveryLaunch) {
    test::Harness prep({.boot = false});
    writeRecordsInProgress(prep);
    prep.writeSaveText("kormathData", nested(80'000));
    fs::path work = test::makeTempDir("kormath-deep-");
    std::ofstream(work / "script") << "wait 2000\ntap 160 233\nwait 3000\ndump\ntap 95 230\nwait 500\ndump\n";
    for (int launch = 1; launch <= 2; ++launch) {
        Game g = startGame(prep.saveDir(), (work / "script").string(), work, false);
        EXPECT_EQ(g.wait(), 0) << "launch " << launch << ": " << slurp(g.err);
        EXPECT_NE(slurp(g.out).find("\"scene\":\"Opening\""), std::string::npos) << "launch " << launch;
    }
    EXPECT_EQ(asideCopies(prep.saveDir(), "kormathData.damaged-").size(), 1u);
    fs::remove_all(work);
}

// Temporary files of an interrupted save are the game's own; nothing else in the folder is.
TEST(StaleTemporaries, AreRemovedAtStartUpAndNothingElse) {
    test::Harness h({.boot = false});
    writeRecordsInProgress(h);
    const std::vector<std::string> stale = {".kormathData.tmp-AbC123", ".gameSelect.tmp-x9Y8z7",
                                            ".isFirstAccess.tmp-000000"};
    const std::vector<std::string> others = {".kormathData.tmp-toolong1", "kormathData.tmp-AbC123",
                                             "notes.txt", ".kormathData.tmp-",
                                             "kormathData.damaged-20260101-000000"};
    for (const auto& n : stale) h.writeSaveText(n, "{\"item\":");
    for (const auto& n : others) h.writeSaveText(n, "player's");
    fs::create_directories(h.savePath(".kormathData.tmp-D1rect"));
    h.boot();
    for (const auto& n : stale) EXPECT_FALSE(fs::exists(h.savePath(n))) << n;
    for (const auto& n : others) EXPECT_TRUE(fs::exists(h.savePath(n))) << n;
    EXPECT_TRUE(fs::is_directory(h.savePath(".kormathData.tmp-D1rect"))) << "only files are removed";
    EXPECT_EQ(h.readSave("kormathData").value()["game_start"], 1);
}

// A save that fails tells the player once per run; later saves keep trying.
TEST(SaveFailure, ThePlayerIsToldOnceAndLaterSavesStillTry) {
    test::Harness h;
    json d = h.run("wait 2000\ntap 55 233\nwait 2700\ndump");
    ASSERT_EQ(d["scene"], "main_a");
    ASSERT_TRUE(d["alert"].is_null());

    // A file where the folder should be.
    const std::string dir = h.saveDir(), moved = dir + ".moved";
    fs::rename(dir, moved);
    std::ofstream(dir) << "not a folder";

    d = h.run("tap 95 230\nwait 400\ndump");  // main_a -> small jar: main_a saves
    EXPECT_EQ(d["scene"], "main_a_mini_tubo");
    ASSERT_FALSE(d["alert"].is_null()) << "no alert about the failed save";
    EXPECT_EQ(d["alert"]["title"], "セーブできませんでした");
    d = h.run("alert 1\nwait 100\ntap 25 237\nwait 400\ndump");  // back: fails again, no second alert
    EXPECT_EQ(d["scene"], "main_a");
    EXPECT_TRUE(d["alert"].is_null()) << d["alert"].dump();

    fs::remove(dir);
    fs::rename(moved, dir);
    d = h.run(
        "tap 95 230\nwait 400\ntap 180 130\nwait 400\ntap 180 130\nwait 400\ntap 25 237\nwait 400\ndump");
    EXPECT_TRUE(d["alert"].is_null());
    auto saved = h.readSave("kormathData");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["item"][2], 1) << "the save after the folder came back should have been written";
}

}  // namespace
