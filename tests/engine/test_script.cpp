// The script driver: commands, their errors, quitting and the dump stream.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "engine/script.h"
#include "support/harness.h"

namespace {

// Feeds short text scripts to the engine's script runner and checks the exit code, the error text,
// the JSON dump lines and the effect on the engine. runOn wraps eng::runScript in string streams
// and hands back all three results, while the harness's own run returns a dump as JSON and throws
// on a script error. The codes seen here are 0 for a normal end, 1 for a failure inside the game
// and 2 for a bad script line. Tests prepare the engine through the harness before the script
// starts.
struct ScriptRun {
    int rc;
    std::string out, err;
    // Parsing throws on a line that is not JSON, so calling this also checks that each dump takes
    // exactly one line.
    std::vector<nlohmann::json> dumps() const {
        std::vector<nlohmann::json> r;
        std::istringstream is(out);
        for (std::string l; std::getline(is, l);) r.push_back(nlohmann::json::parse(l));
        return r;
    }
};

// The harness belongs to the caller, so listeners, timers and alerts set up beforehand are there
// during the run and can be inspected after it.
ScriptRun runOn(test::Harness& h, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    int rc = eng::runScript(h.engine(), h.backend(), in, out, err);
    return {rc, out.str(), err.str()};
}

TEST(Script, BadLinesStopTheRunWithTheLineNamed) {
    struct Case {
        std::string line, says;
    };
    // The second field is only a part of the expected message. Numbers must be plain decimals used
    // up to their last character, so "2x", "0x10", "nan" and "inf" are refused, and command names
    // are case-sensitive.
    const Case cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"TAP 1 2", "unknown command"},
        {"tap 1", "tap X Y"},
        {"tap 1 2 3", "tap X Y"},
        {"tap one 2", "bad number \"one\""},
        {"down 1 2x", "bad number \"2x\""},
        {"move nan 2", "bad number"},
        {"up 1 inf", "bad number"},
        {"tap 0x10 2", "bad number \"0x10\""},
        {"tap 1e 2", "bad number"},
        {"wait .", "bad number"},
        {"cancel now", "cancel"},
        {"wait", "wait MS"},
        {"wait soon", "bad number"},
        {"wait -5", "0 ms or more"},
        {"alert 1", "no alert is open"},
        {"alert x", "bad number"},
        {"key back", "key NAME down|up"},
        {"key back pressed", "down or up"},
        {"webrequest ad4 http://example.com/", "unknown view \"ad4\""},
        {"webrequest bbs http://example.com/", "does not exist"},
        {"webrequest bbs", "webrequest VIEW URL"},
        {"dump now", "dump"},
        {"screenshot", "screenshot FILE"},
        {"quit later", "quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        test::Harness h(test::HarnessOptions().noBoot());
        ScriptRun r = runOn(h, "# a comment\n\n" + c.line + "\ndump\n");
        EXPECT_EQ(r.rc, 2);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(r.err.rfind("script line 3: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");  // nothing after the bad line ran
    }
}

TEST(Script, AlertIndexOutOfRangeIsAnError) {
    test::Harness h(test::HarnessOptions().noBoot());
    // Buttons are counted from 1, so with two of them 3 is the first index past the end.
    h.engine().alerts().show({"", "m", {"a", "b"}, nullptr});
    ScriptRun r = runOn(h, "alert 3\n");
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("script line 1: alert 3: the open alert has buttons 1..2"), std::string::npos)
        << r.err;
    // A refused index leaves the alert open.
    EXPECT_TRUE(h.engine().alerts().isOpen());
}

TEST(Script, EndOfScriptExitsZeroWithOneJsonLinePerDump) {
    test::Harness h(test::HarnessOptions().noBoot());
    // Also covers a CRLF line ending and a comment with spaces before it.
    ScriptRun r = runOn(h, "dump\r\n  # indented comment\nwait 1000\n\ndump\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, "");
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["time"], 0);
    EXPECT_EQ(d[1]["time"], 1000);
}

TEST(Script, WaitRunsWholeFramesRoundedUp) {
    struct Case {
        std::string waits;
        double time;
    };
    // A frame is 33.333 ms. Waiting 34 takes two frames, 66.667, while 100 is exactly three and
    // must not become four. Rounding is done for each wait: two waits of 10 take a frame each,
    // giving 66.667 and not 33.333.
    const Case cases[] = {{"wait 0", 0},       {"wait 1", 33.333},          {"wait 33.3", 33.333},
                          {"wait 34", 66.667}, {"wait 1000", 1000},         {"wait 500\nwait 500", 1000},
                          {"wait 100", 100},   {"wait 10\nwait 10", 66.667}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waits);
        test::Harness h(test::HarnessOptions().noBoot());
        // Exact comparison works because the dump gives the time to three decimals.
        EXPECT_EQ(h.run(c.waits + "\ndump")["time"].get<double>(), c.time);
    }
}

TEST(Script, QuitEndsTheRunAndLaterLinesAreNotRead) {
    test::Harness h(test::HarnessOptions().noBoot());
    // The last line would give code 2 if it were read.
    ScriptRun r = runOn(h, "dump\nquit\nnonsense\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.dumps().size(), 1u);
}

TEST(Script, TheGameEndingTheAppEndsTheRun) {
    test::Harness h(test::HarnessOptions().noBoot());
    auto& e = h.engine();
    e.clock().after(500, [&e] { e.system().quit(); });
    ScriptRun r = runOn(h, "wait 2000\ndump\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "");
    // The run stops within a frame of the quit at 500 ms instead of finishing the 2000 ms wait.
    EXPECT_NEAR(e.now(), 500, eng::kFrameMs);
}

TEST(Script, DecimalsAndExponentsAreNumbers) {
    test::Harness h(test::HarnessOptions().noBoot());
    // +1e2 is 100 and .5e3 is 500, which is exactly 15 frames, so the dump shows 500 with no
    // rounding.
    ScriptRun r = runOn(h, "tap 240.5 +1e2\nwait .5e3\ndump\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.dumps().at(0)["time"], 500);
}

TEST(Script, AGameEndedDuringStartUpRunsNoLine) {
    test::Harness h(test::HarnessOptions().noBoot());
    h.engine().system().quit();
    ScriptRun r = runOn(h, "dump\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "");
}

TEST(Script, AFailureInsideTheGameNamesTheLineAndIsNoScriptError) {
    test::Harness h(test::HarnessOptions().noBoot());
    h.engine().clock().after(100, [] { throw std::runtime_error("the record is gone"); });
    ScriptRun r = runOn(h, "dump\nwait 500\ndump\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err.rfind("script line 2: the game failed: the record is gone", 0), 0u) << r.err;
    // The dump written before the failure is kept; the one after it never runs.
    EXPECT_EQ(r.dumps().size(), 1u);
}

TEST(Script, AnUnconsumedBackKeyEndsTheRunAConsumedOneDoesNot) {
    {
        test::Harness h(test::HarnessOptions().noBoot());
        // With no listener to consume it, the back key ends the run with code 0 before the dump.
        ScriptRun r = runOn(h, "key back down\ndump\n");
        EXPECT_EQ(r.rc, 0);
        EXPECT_EQ(r.out, "");
    }
    {
        test::Harness h(test::HarnessOptions().noBoot());
        std::vector<std::string> seen;
        h.engine().input().addKeyListener([&](const eng::KeyEvent& k) {
            seen.push_back(k.keyName + " " + k.phase);
            // Only "back" is consumed. The volume key is not, yet the dump still runs, so an
            // unconsumed key ends the run only when it is the back key.
            return k.keyName == "back";
        });
        ScriptRun r = runOn(h, "key back down\nkey back up\nkey volumeup down\ndump\n");
        EXPECT_EQ(r.rc, 0);
        EXPECT_EQ(r.dumps().size(), 1u);
        EXPECT_EQ(seen, (std::vector<std::string>{"back down", "back up", "volumeup down"}));
    }
}

TEST(Script, TouchCommandsReachTheStage) {
    test::Harness h(test::HarnessOptions().noBoot());
    auto& e = h.engine();
    std::vector<std::string> phases;
    std::vector<int> taps;
    auto r = e.stage().newRect({100, 100, 50, 50}, {0, 0, 1, 1});
    r->addTouchListener([&](const eng::TouchEvent& t) {
        std::ostringstream s;
        s << eng::toString(t.phase) << " " << t.x << "," << t.y;
        phases.push_back(s.str());
        return true;
    });
    r->addTapListener([&](const eng::TapEvent& t) {
        taps.push_back(t.numTaps);
        return true;
    });
    // Five touch events: down, move, up, down, cancel. Cancel takes no coordinates.
    h.run("down 110 110\nmove 120.5 115\nup 120.5 115\ndown 110 110\ncancel\n");
    ASSERT_EQ(phases.size(), 5u);
    EXPECT_EQ(phases[0].substr(phases[0].find(' ')), " 110,110");
    EXPECT_EQ(phases[1].substr(phases[1].find(' ')), " 120.5,115");
    EXPECT_EQ(phases[4].substr(0, phases[4].find(' ')), eng::toString(eng::TouchPhase::Cancelled));

    // tap = began and ended at once; a second tap soon after and close by counts 2.
    taps.clear();
    // The first wait parts these taps from the earlier touches. Taps 100 ms and about 7 points
    // apart count 1 then 2; after 400 ms the count starts again at 1.
    h.run("wait 1000\ntap 120 120\nwait 100\ntap 125 125\nwait 400\ntap 125 125\nwait 100\ntap 130 130\n");
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1, 2}));
    taps.clear();
    // Both points lie inside the rectangle, which spans 100 to 150, so distance alone keeps the
    // second tap from counting 2.
    h.run("wait 1000\ntap 101 101\nwait 100\ntap 149 149\n");  // 68 points apart
    EXPECT_EQ(taps, (std::vector<int>{1, 1}));
}

TEST(Script, WebRequestFollowsALinkInTheNamedView) {
    test::Harness h(test::HarnessOptions().noBoot());
    auto& e = h.engine();
    std::vector<std::string> seen;
    auto bbs = e.newWebView("bbs", {0, 40, 480, 240});
    bbs->onRequest = [&](const eng::WebRequest& r) {
        seen.push_back(r.type + " " + r.url);
        // Returning false refuses the request, and the view keeps the address it had.
        return r.url.find("allowed") != std::string::npos;
    };
    // Has no onRequest handler, so its request goes through unasked.
    e.newWebView("ad2", {412, 0, 68, 70});
    auto d = h.run(
        "webrequest bbs http://example.com/allowed?a=1 b\nwebrequest bbs http://example.com/other\n"
        "webrequest ad2 http://example.com/ad\ndump");
    // The address is the rest of the line, spaces included.
    EXPECT_EQ(seen, (std::vector<std::string>{"link http://example.com/allowed?a=1 b",
                                              "link http://example.com/other"}));
    ASSERT_EQ(d["webViews"].size(), 2u);
    EXPECT_EQ(d["webViews"][0]["name"], "bbs");
    EXPECT_EQ(d["webViews"][0]["url"], "http://example.com/allowed?a=1 b");
    EXPECT_EQ(d["webViews"][1]["url"], "http://example.com/ad");
    EXPECT_THROW(h.run("webrequest ad1 http://x/"), std::runtime_error);
}

TEST(Script, HarnessNamesTheLineAndKeepsCounting) {
    test::Harness h(test::HarnessOptions().noBoot());
    h.run("wait 1\nwait 1");
    try {
        h.run("dump\nfly");
        FAIL() << "no error";
    } catch (const std::runtime_error& x) {
        EXPECT_NE(std::string(x.what()).find("script line 4"), std::string::npos) << x.what();
    }
}

// Input echoed in a message is cut to a readable length, whatever the script holds.
TEST(Script, EchoedInputIsCutToAReadableLength) {
    test::Harness h(test::HarnessOptions().noBoot());
    const std::string big(1 << 20, '7');
    const std::string word(1 << 20, 'x');
    // Each line sends about a million characters down a different error path: bad, overflowing and
    // negative numbers, an unknown command, a bad key phase and an unknown view.
    const std::string lines[] = {"tap " + big + "x 10", "wait 1" + big + "e" + big,
                                 "alert " + big,        word,
                                 "key back " + word,    "webrequest " + word + " http://example.org/",
                                 "wait -" + big};
    for (const auto& line : lines) {
        ScriptRun r = runOn(h, line + "\n");
        // The line is cut here as well, so a failing check does not print a megabyte.
        EXPECT_EQ(r.rc, 2) << line.substr(0, 20);
        EXPECT_LT(r.err.size(), 300u) << line.substr(0, 20) << ": " << r.err.substr(0, 200);
        EXPECT_NE(r.err.find("..."), std::string::npos) << r.err.substr(0, 200);
    }
}

}  // namespace
