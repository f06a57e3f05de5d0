// The sound bank, channels and the record of plays and stops.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio.h"
#include "support/harness.h"

namespace {

// Drives the sound bank against a fake output that writes down each load, play, stop and volume
// call as text, so what reached the output can be compared with what the bank recorded. Records of
// plays and stops pile up until they are taken, and taking them empties the list. The path
// resolver and the time source are installed before the loads and plays they affect. The last test
// uses a real engine, where the dump reports the records instead.
struct FakeOutput : eng::AudioOutput {
    std::vector<std::string> loaded;
    std::vector<std::string> calls;
    std::map<std::string, bool> loadable;
    bool load(int id, const std::string& fullPath) override {
        loaded.push_back(std::to_string(id) + ":" + fullPath);
        // Uses find because operator[] would insert false for an unknown path. Only a path
        // explicitly marked false fails; one that is not in the map loads.
        auto it = loadable.find(fullPath);
        return it == loadable.end() || it->second;
    }
    void play(int id, int channel, int loops) override {
        calls.push_back("play " + std::to_string(id) + " " + std::to_string(channel) + " " +
                        std::to_string(loops));
    }
    void stop(int channel) override { calls.push_back("stop " + std::to_string(channel)); }
    void setVolume(int channel, double v) override {
        calls.push_back("volume " + std::to_string(channel) + " " + std::to_string(v));
    }
};

TEST(Audio, LoadsEachPathOnceThroughTheResolver) {
    FakeOutput out;
    eng::Audio a(&out);
    a.setPathResolver([](const std::string& p) { return "/pack/" + p; });
    auto s1 = a.load("sound/korogi.wav");
    auto s2 = a.load("sound/item03.wav");
    // Loading a known path again returns its first id and does not reach the output, so the log
    // below has two entries for three loads.
    auto again = a.load("sound/korogi.wav");
    EXPECT_TRUE(s1);
    EXPECT_EQ(s1.id, again.id);
    EXPECT_NE(s1.id, s2.id);
    EXPECT_EQ(out.loaded, (std::vector<std::string>{"1:/pack/sound/korogi.wav", "2:/pack/sound/item03.wav"}));
    EXPECT_EQ(a.loadedCount(), 2);
    // The bank remembers the path as the caller gave it, without the "/pack/" the resolver put in
    // front.
    EXPECT_EQ(a.fileOf(s2), "sound/item03.wav");
    EXPECT_EQ(a.fileOf(eng::SoundId{}), "");
}

TEST(Audio, AnUnloadableSoundStillPlaysSilentlyAndIsRecorded) {
    FakeOutput out;
    out.loadable["sound/missing.wav"] = false;
    eng::Audio a(&out);
    auto s = a.load("sound/missing.wav");
    // The output refused the file, yet the handle is still usable, so callers need no special case
    // for a missing sound.
    ASSERT_TRUE(s);
    a.play(s, 3);
    auto played = a.takePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].file, "sound/missing.wav");
}

TEST(Audio, RecordsPlaysAndStopsWithGameTimeUntilTaken) {
    FakeOutput out;
    eng::Audio a(&out);
    double now = 100;
    // The source reads now by reference on each call, so changing the variable changes the stamp
    // on later plays.
    a.setTimeSource([&] { return now; });
    auto s = a.load("sound/Timidi95.mp3");
    a.play(s, 31, -1);
    now = 200;
    a.play(s, 1);
    a.stop(31);

    auto played = a.takePlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].time, 100);
    EXPECT_EQ(played[0].channel, 31);
    EXPECT_EQ(played[0].loops, -1);
    EXPECT_EQ(played[1].time, 200);
    // Loops was left out of the second play and is recorded as 0, while -1 passes through
    // unchanged.
    EXPECT_EQ(played[1].loops, 0);
    EXPECT_EQ(a.takeStopped(), std::vector<int>{31});
    EXPECT_TRUE(a.takePlayed().empty());
    EXPECT_TRUE(a.takeStopped().empty());
    EXPECT_EQ(out.calls, (std::vector<std::string>{"play 1 31 -1", "play 1 1 0", "stop 31"}));
}

TEST(Audio, ChannelsOutsideOneToThirtyTwoAreIgnored) {
    FakeOutput out;
    eng::Audio a(&out);
    auto s = a.load("sound/x.wav");
    // 0 and 33 lie just outside the range at either end. Such calls leave no record and do not
    // reach the output, volume changes included.
    for (int ch : {0, 33, -1}) {
        a.play(s, ch);
        a.stop(ch);
        a.setVolume(ch, 0.5);
    }
    a.play(eng::SoundId{}, 1);  // no sound
    EXPECT_TRUE(a.takePlayed().empty());
    EXPECT_TRUE(a.takeStopped().empty());
    EXPECT_TRUE(out.calls.empty());
    // Both ends of the range, 1 and 32, are accepted.
    a.play(s, 1);
    a.play(s, 32);
    EXPECT_EQ(a.takePlayed().size(), 2u);
}

TEST(Audio, WithoutRecordingSoundsStillReachTheOutput) {
    FakeOutput out;
    eng::Audio a(&out);
    auto s = a.load("sound/a.wav");
    // Turning recording off drops the records only: the output still gets the play and the stop,
    // as the calls show.
    a.setRecording(false);
    a.play(s, 3, -1);
    a.stop(3);
    EXPECT_EQ(out.calls, (std::vector<std::string>{"play 1 3 -1", "stop 3"}));
    EXPECT_TRUE(a.takePlayed().empty());
    EXPECT_TRUE(a.takeStopped().empty());
}

TEST(Audio, VolumesStartFullAndAreClamped) {
    FakeOutput out;
    eng::Audio a(&out);
    EXPECT_EQ(a.volume(25), 1.0);
    a.setVolume(25, 0.25);
    // Volumes are held between 0 and 1, so 7 is stored as 1 and -1 as 0. Channel 1, never set,
    // keeps its full volume.
    a.setVolume(2, 7);
    a.setVolume(3, -1);
    EXPECT_EQ(a.volume(25), 0.25);
    EXPECT_EQ(a.volume(2), 1.0);
    EXPECT_EQ(a.volume(3), 0.0);
    EXPECT_EQ(a.volume(1), 1.0);
}

TEST(Audio, DumpListsSoundsSinceThePreviousDump) {
    test::Harness h(test::HarnessOptions().noBoot());
    auto& audio = h.engine().audio();
    auto s = audio.load("sound/item03.wav");
    h.wait(100);  // three frames
    audio.play(s, 30);
    audio.play(s, 31, -1);
    // Stopping channel 30 adds an entry to the stops but does not take back the play recorded for
    // it, so the dump lists both.
    audio.stop(30);
    auto d = h.run("dump");
    ASSERT_EQ(d["sounds"].size(), 2u);
    EXPECT_EQ(d["sounds"][0],
              (nlohmann::json{{"time", 100}, {"channel", 30}, {"file", "sound/item03.wav"}, {"loops", 0}}));
    EXPECT_EQ(d["sounds"][1]["loops"], -1);
    EXPECT_EQ(d["stopped"], nlohmann::json::array({30}));
    // A dump empties the records as it reports them, so a second one straight after has nothing to
    // list.
    auto d2 = h.run("dump");
    EXPECT_TRUE(d2["sounds"].empty());
    EXPECT_TRUE(d2["stopped"].empty());
}

}  // namespace
