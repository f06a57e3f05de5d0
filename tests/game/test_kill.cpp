// The phone kills the app whenever it likes. Run the real game headless on a script that keeps
// moving between scenes (and so keeps saving), kill it with SIGKILL at random moments, and check
// each time that the three record files parse, that `kormathData` is one of the records the game
// really saved (never a torn mix), and that a relaunch continues from it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/recordInvariants.h"
#include "support/harness.h"
#include "test_walkthrough.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::optional<json> readJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    if (!json::accept(ss.str())) return std::nullopt;
    return json::parse(ss.str());
}

struct Child {
    pid_t pid = -1;
    fs::path out;
};

// Starts the game headless on a script file; its output goes to `out`.
Child spawnGame(const std::string& script, const std::string& saveDir, const fs::path& out) {
    std::vector<std::string> args = {KORMATH_BINARY, "--headless", "--script", script,
                                     "--save-dir",   saveDir,      "--assets", KORMATH_CONTENT_DIR};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    Child c;
    c.out = out;
    if (posix_spawn(&c.pid, KORMATH_BINARY, &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return c;
}

int waitExit(pid_t pid) {
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
}

// A walk through view A and its close-ups that picks things up on the way, so that the saved
// record changes as it goes; every move is followed by a dump in the reference run.
std::string walkScript(int rounds, bool dumps) {
    std::ostringstream s;
    // Taps on one spot are 350 ms apart so that they do not count as double taps.
    auto step = [&](const std::string& line) {
        s << line << "\nwait 350\n";
        if (dumps) s << "dump\n";
    };
    s << "wait 2000\ntap 55 233\nwait 2700\n";  // title -> start -> main_a, playable
    for (int i = 0; i < rounds; ++i) {
        step("tap 95 230");   // main_a -> small jar
        step("tap 180 130");  // pick up the oiler (first time), close-up
        step("tap 180 130");  // close the pick-up close-up
        step("tap 25 237");   // back -> main_a
        step("tap 390 197");  // -> large jar
        step("tap 240 60");   // -> inside
        step("tap 25 237");   // back -> large jar
        step("tap 25 237");   // back -> main_a
        step("tap 237 175");  // -> door
        step("tap 25 237");   // back
        step("tap 247 290");  // -> hole
        step("tap 25 237");   // back
    }
    return s.str();
}

std::string writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
    return p.string();
}

// Plays `plain` (script lines) and kills it at random moments; `withDumps` is the same play with a
// dump after every step, which gives every record the game can have saved. Returns the reference
// run's final save.
std::optional<json> killAlong(const std::string& plain, const std::string& withDumps, int kills) {
    const fs::path work = test::makeTempDir("kormath-kill-");

    // Reference run: every record the game ever saves along the walk.
    std::set<std::string> known;
    double refSeconds = 0;
    std::optional<json> fin;
    {
        const std::string dir = (work / "ref").string();
        fs::create_directories(dir);
        auto script = writeFile(work / "ref.script", withDumps);
        auto t0 = Clock::now();
        Child c = spawnGame(script, dir, work / "ref.out");
        EXPECT_GT(c.pid, 0);
        if (c.pid <= 0) return std::nullopt;
        EXPECT_EQ(waitExit(c.pid), 0);
        refSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        std::ifstream in(work / "ref.out");
        for (std::string line; std::getline(in, line);) {
            if (!json::accept(line)) continue;
            auto d = json::parse(line);
            if (d["record"].is_object()) {
                json r = d["record"];
                known.insert(r.dump());
            }
        }
        fin = readJson(fs::path(dir) / "kormathData");
        EXPECT_TRUE(fin.has_value());
        if (!fin) return fin;
        known.insert(fin->dump());
        EXPECT_GE(known.size(), 2u) << "the walk should change the record at least once";
    }
    // The initial record, before any move.
    {
        test::Harness h({.saveDir = (work / "init").string(), .boot = true});
        auto r = h.readSave("kormathData");
        EXPECT_TRUE(r.has_value());
        if (r) known.insert(r->dump());
    }
    // Records the walk saves are the live record at some move; a scene saves before it changes
    // anything, so the file always equals one of the dumped records.
    const std::string script = writeFile(work / "walk.script", plain);
    const std::string relaunch =
        writeFile(work / "relaunch.script", "wait 2000\ndump\ntap 160 233\nwait 300\ndump\n");

    const int parallel = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    std::mt19937_64 rng(20261223);
    std::vector<double> delays;
    for (int i = 0; i < kills; ++i)
        delays.push_back(std::uniform_real_distribution<double>(0.0, std::max(0.05, refSeconds))(rng));

    auto one = [&](int i) -> std::string {
        const fs::path dir = work / ("k" + std::to_string(i));
        fs::create_directories(dir);
        Child c = spawnGame(script, dir.string(), dir / "out");
        if (c.pid <= 0) return "spawn failed";
        std::this_thread::sleep_for(std::chrono::duration<double>(delays[i]));
        kill(c.pid, SIGKILL);
        waitExit(c.pid);

        for (const char* name : {"isFirstAccess", "gameSelect", "kormathData"}) {
            fs::path p = dir / name;
            if (fs::exists(p) && !readJson(p)) return std::string(name) + " does not parse after the kill";
        }
        std::optional<json> rec;
        if (fs::exists(dir / "kormathData")) {
            rec = readJson(dir / "kormathData");
            if (!known.count(rec->dump()))
                return "kormathData is not a record the game saved: " + rec->dump();
            std::string p = kormath_test::recordProblem(*rec);
            if (!p.empty()) return "kormathData: " + p;
        }
        // Relaunch on the same saves: the title must come up, and continuing must pick up the record.
        Child r = spawnGame(relaunch, dir.string(), dir / "relaunch.out");
        if (waitExit(r.pid) != 0) return "relaunch failed";
        std::ifstream in(dir / "relaunch.out");
        std::vector<json> dumps;
        for (std::string line; std::getline(in, line);)
            if (json::accept(line)) dumps.push_back(json::parse(line));
        if (dumps.size() != 2) return "relaunch printed " + std::to_string(dumps.size()) + " dumps";
        if (dumps[0]["scene"] != "Opening") return "relaunch did not reach the title";
        if (rec && (*rec)["game_start"] == 1) {
            if (dumps[1]["scene"] != "main_a") return "continue did not enter the room";
            json live = dumps[1]["record"];
            json expect = *rec;
            if (live != expect) return "continued record differs from the saved one";
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
        return "";
    };

    int done = 0;
    std::vector<std::string> problems;
    for (int start = 0; start < kills; start += parallel) {
        std::vector<std::future<std::string>> batch;
        for (int i = start; i < std::min(kills, start + parallel); ++i)
            batch.push_back(std::async(std::launch::async, one, i));
        for (size_t k = 0; k < batch.size(); ++k) {
            std::string p = batch[k].get();
            if (!p.empty()) problems.push_back("kill " + std::to_string(start + k) + ": " + p);
            ++done;
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " of " << kills
                                  << " kills went wrong; first: " << problems[0];
    ::testing::Test::RecordProperty("kills", done);
    std::error_code ec;
    fs::remove_all(work, ec);
    return fin;
}

TEST(KillTest, SavesSurviveSigkillAtAnyMoment) {
    const int rounds = 60;
    killAlong(walkScript(rounds, false), walkScript(rounds, true), 200);
}

// The same along the whole game: the walkthrough played by the real binary, killed at random
// moments from the first tap to the return to the title after the ending.
TEST(KillTest, SavesSurviveSigkillAlongTheWholeWalkthrough) {
    walk::Player p;
    std::string stopped;  // while scenes are missing, the part of the walkthrough that runs
    for (const auto& s : walk::loadStages()) {
        const std::string err = p.play(s);
        if (!err.empty()) {
            if (p.missingScenes().empty()) FAIL() << err;
            stopped = err;
            break;
        }
    }
    // The same lines with a dump after each.
    std::istringstream in(p.script);
    std::string withDumps;
    for (std::string line; std::getline(in, line);) withDumps += line + "\ndump\n";
    auto fin = killAlong(p.script, withDumps, 200);
    ASSERT_TRUE(fin.has_value());
    if (!stopped.empty())
        GTEST_SKIP() << "killed along the part of the walkthrough that runs; it stops at " << stopped;
    // The binary played the same game to its end.
    EXPECT_EQ((*fin)["game_start"], 0);
    EXPECT_EQ((*fin)["last_door"], 1);
}

}  // namespace
