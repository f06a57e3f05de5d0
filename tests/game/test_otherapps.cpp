// The other-apps list of the title: twelve icons that open their store pages, captions and panel
// that do nothing, the close button, and the list's data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/lib/otherAppGroupManager.h"
#include "game/shell.h"
#include "test_menu_helpers.h"

namespace {

using namespace menutest;
namespace fs = std::filesystem;

// Every script that needs the list open starts with this tap on the title. It ends in a newline,
// so a caller can append its next command directly, as in kOpenList + "dump".
const std::string kOpenList = "tap 450 200\nwait 100\n";

// Reads the list from the source tree at each call, so callers get their own copy to index or
// dump. A file that can't be opened or parsed makes json::parse throw, which fails the calling
// test.
json sourceList() {
    std::ifstream in(std::string(KORMATH_SOURCE_DIR) + "/content/otherApps.json");
    return json::parse(in);
}

// A content dir holding only the list (pictures then draw placeholders).
struct ContentDir {
    // Empty text writes no file, which is how the "missing" case gets a directory without a list.
    // The stream is a temporary, so the file is flushed and closed before a harness reads it.
    explicit ContentDir(const std::string& listText = "") : path(test::makeTempDir("kormath-apps-")) {
        if (!listText.empty()) std::ofstream(path + "/otherApps.json") << listText;
    }
    // The tests declare the ContentDir before the Harness; destruction runs in reverse, so the
    // game is gone before its directory is deleted. Keep that order.
    ~ContentDir() { fs::remove_all(path); }
    std::string path;
};

// Takes only the path, so the ContentDir must outlive the harness built from these options.
test::HarnessOptions with(const ContentDir& c) {
    test::HarnessOptions o;
    o.contentDir = c.path;
    return o;
}

// Four columns, three rows, so i must stay within 0 to 11. For i = 5, column 1 and row 1 give x =
// 160 + 20 = 180 and y = 110 - 10 + 20 = 120; the 40-wide icon's top left is then (160, 100).
eng::Point iconCentre(int i) {  // 0-based, row by row
    const double xs[] = {70, 160, 250, 340}, ys[] = {30, 110, 190};
    return {xs[i % 4] + 20, ys[i / 4] - 10 + 20};
}

TEST(OtherApps, TheListDataIsTwelveWellFormedEntries) {
    auto list = sourceList();
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 12u);
    std::set<std::string> ids;
    for (const auto& e : list) {
        ASSERT_TRUE(e.is_object());
        // Together with the type check below, a size of three leaves no room for a stray or
        // misspelt key.
        EXPECT_EQ(e.size(), 3u) << e.dump();
        ASSERT_TRUE(e["icon"].is_string() && e["caption"].is_string() && e["id"].is_string()) << e.dump();
        const std::string icon = e["icon"], caption = e["caption"], id = e["id"];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(icon.rfind("img/other_app/", 0), 0u) << icon;
        EXPECT_EQ(icon.substr(icon.size() - 4), ".png") << icon;
        // The caption must look like "a\n-b-": one newline, then a second line framed by dashes.
        // The assertion on npos has to come first, because nl + 1 is used as an index below.
        auto nl = caption.find('\n');
        ASSERT_NE(nl, std::string::npos) << caption;
        EXPECT_EQ(caption.find('\n', nl + 1), std::string::npos) << caption;  // two lines
        EXPECT_EQ(caption[nl + 1], '-') << caption;
        EXPECT_EQ(caption.back(), '-') << caption;
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_of(" /:?&"), std::string::npos) << id;
        // insert reports false in .second when the id is already in the set, so a duplicate is
        // named in the failure.
        EXPECT_TRUE(ids.insert(id).second) << "twice: " << id;
    }
}

TEST(OtherApps, GridOfIconsCaptionsBadgeAndCloseButton) {
    // The real entries are written to a directory without pictures, so positions and texts are
    // tested on the shipped data while the images are placeholders.
    ContentDir c(sourceList().dump());
    test::Harness h(with(c));
    toTitle(h);
    auto d = h.run(kOpenList + "dump");
    auto list = sourceList();
    for (int i = 0; i < 12; ++i) {
        auto icon = named(d, "icon" + std::to_string(i + 1));
        ASSERT_EQ(icon.size(), 1u) << i;
        EXPECT_EQ(icon[0]["image"], list[i]["icon"]);
        EXPECT_EQ(icon[0]["x"], iconCentre(i).x - 20);
        EXPECT_EQ(icon[0]["y"], iconCentre(i).y - 20);
        EXPECT_EQ(icon[0]["w"], 40);
        auto caption = named(d, "caption" + std::to_string(i + 1));
        ASSERT_EQ(caption.size(), 1u) << i;
        EXPECT_EQ(caption[0]["text"], list[i]["caption"]);
        // The caption starts 42 below the icon's top: for the first icon, 20 + 42 = 62.
        EXPECT_EQ(caption[0]["y"], iconCentre(i).y - 20 + 42);
        // Centred under the icon.
        EXPECT_EQ(caption[0]["x"].get<double>() + caption[0]["w"].get<double>() / 2, iconCentre(i).x);
    }
    // Several objects may share this name, so one match is enough. The expected spot is 18 left of
    // and 10 above the twelfth icon's corner at (340, 180).
    auto badge = named(d, "badge");
    bool found = false;
    for (auto& b : badge)
        if (b["image"] == "img/other_app/new001.png" && b["x"] == 322 && b["y"] == 170) found = true;
    EXPECT_TRUE(found);
    auto peke = named(d, "pekeButton");
    ASSERT_EQ(peke.size(), 1u);
    EXPECT_NEAR(peke[0]["alpha"].get<double>(), 0.6, 1e-9);
}

TEST(OtherApps, EveryIconOpensItsStorePage) {
    ContentDir c(sourceList().dump());
    test::Harness h(with(c));
    toTitle(h);
    // The dump's result is dropped on purpose: it takes up the sound of opening the list, so the
    // first round below sees only its own tap.
    h.run(kOpenList + "dump");
    auto list = sourceList();
    for (int i = 0; i < 12; ++i) {
        auto d = h.run(tapAt(iconCentre(i).x, iconCentre(i).y) + "wait 400\ndump");
        // The braces build a one-element array. Since all twelve taps share one harness, this also
        // requires each dump to report only what was opened since the previous one.
        EXPECT_EQ(d["opened"], (json{"market://details?id=" + list[i]["id"].get<std::string>()})) << i;
        EXPECT_EQ(sounds(d), (std::vector<std::pair<int, std::string>>{{29, kButtonSound}}));
    }
}

TEST(OtherApps, TwoTapsOpenTheStoreTwiceAndTheListStays) {
    ContentDir c(sourceList().dump());
    test::Harness h(with(c));
    toTitle(h);
    h.run(kOpenList);
    // (90, 40) is the centre of the first icon. Both taps run before the single dump, so their two
    // addresses must appear in the same "opened" list.
    auto d = h.run(tapAt(90, 40) + "wait 100\n" + tapAt(90, 40) + "wait 100\ndump");
    const std::string url = "market://details?id=" + sourceList()[0]["id"].get<std::string>();
    EXPECT_EQ(d["opened"], (json{url, url}));
    EXPECT_EQ(named(d, "icon1").size(), 1u);
    EXPECT_EQ(d["scene"], "Opening");
}

TEST(OtherApps, CaptionsPanelAndVeilDoNothing) {
    ContentDir c(sourceList().dump());
    test::Harness h(with(c));
    toTitle(h);
    h.run(kOpenList + "dump");
    // A caption, the panel between icons, the panel's corner, the veil, the start button beneath.
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {90, 87}, {270, 250}, {135, 60}, {420, 240}, {20, 300}, {470, 10}, {20, 233}}) {
        // The points share one game, so a tap that closed the list would also spoil the rounds
        // after it. For example, (135, 60) falls between the first icon, ending at x = 110, and
        // the second, starting at 160.
        auto d = h.run(tapAt(x, y) + "wait 400\ndump");
        EXPECT_TRUE(d["opened"].empty()) << x << "," << y;
        EXPECT_TRUE(sounds(d).empty()) << x << "," << y;
        EXPECT_EQ(d["scene"], "Opening");
        EXPECT_TRUE(d["alert"].is_null());
        EXPECT_EQ(named(d, "icon1").size(), 1u);
    }
}

TEST(OtherApps, CloseButtonSoundsOnPressAndClosesOnRelease) {
    ContentDir c(sourceList().dump());
    test::Harness h(with(c));
    toTitle(h);
    h.run(kOpenList + "dump");
    // Press and release are dumped separately, to show that the sound belongs to the press and the
    // closing to the release.
    auto d = h.run("down 414 29\ndump");
    EXPECT_EQ(sounds(d), (std::vector<std::pair<int, std::string>>{{29, kButtonSound}}));
    EXPECT_TRUE(shows(d, "icon1"));
    d = h.run("up 414 29\ndump");
    EXPECT_FALSE(shows(d, "icon1"));
    EXPECT_FALSE(shows(d, "pekeButton"));
    // A release away from the button keeps the list.
    h.run(kOpenList);
    d = h.run("down 414 29\nmove 300 200\nup 300 200\ndump");
    EXPECT_TRUE(shows(d, "icon1"));
}

struct BadList {
    const char* name;
    const char* text;  // "" = no file at all
    // Entries the loader should return, not icons on screen: the thirteen-entry case loads 13 but
    // shows 12.
    size_t icons;
};

class OtherAppsData : public ::testing::TestWithParam<BadList> {};

TEST_P(OtherAppsData, MissingOrDamagedListsNeverCrash) {
    ContentDir c(GetParam().text);
    test::Harness h(with(c));
    EXPECT_EQ(game::loadOtherApps(h.shell()).size(), std::min<size_t>(GetParam().icons, 99));
    toTitle(h);
    auto d = h.run(kOpenList + "dump");
    size_t icons = 0;
    // Counts past twelve so that a thirteenth icon would be noticed.
    for (int i = 1; i <= 20; ++i) icons += shows(d, "icon" + std::to_string(i));
    EXPECT_EQ(icons, std::min<size_t>(GetParam().icons, 12));
    // The close button must work even when the list came up empty.
    d = h.run("tap 414 29\ndump");
    EXPECT_FALSE(shows(d, "pekeButton"));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OtherAppsData,
    ::testing::Values(
        BadList{"missing", "", 0}, BadList{"notJson", "{broken", 0}, BadList{"notAnArray", "{\"icon\":1}", 0},
        BadList{"entryWithoutId", R"([{"icon":"img/other_app/a.png","caption":"a\n-b-"},
                                      {"icon":"img/other_app/b.png","caption":"b\n-c-","id":"jp.example.b"}])",
                1},
        BadList{"thirteen",
                R"([{"icon":"i.png","caption":"c","id":"a1"},{"icon":"i.png","caption":"c","id":"a2"},
            {"icon":"i.png","caption":"c","id":"a3"},{"icon":"i.png","caption":"c","id":"a4"},
            {"icon":"i.png","caption":"c","id":"a5"},{"icon":"i.png","caption":"c","id":"a6"},
            {"icon":"i.png","caption":"c","id":"a7"},{"icon":"i.png","caption":"c","id":"a8"},
            {"icon":"i.png","caption":"c","id":"a9"},{"icon":"i.png","caption":"c","id":"a10"},
            {"icon":"i.png","caption":"c","id":"a11"},{"icon":"i.png","caption":"c","id":"a12"},
            {"icon":"i.png","caption":"c","id":"a13"}])",
                13}),
    [](const auto& i) { return std::string(i.param.name); });

// A list over the size or nesting limits is refused whole, with a warning, before it is parsed.
TEST(OtherAppsLimits, ListsOverTheLimitsAreRefused) {
    // A complete entry stands first in each case, so 0 means the whole list was refused, while 1
    // means only the incomplete second entry was dropped.
    const std::string entry = R"({"icon":"i.png","caption":"c","id":"a1"})";
    struct Case {
        const char* label;
        std::string text;
        size_t icons;
    };
    // The 80000-deep text is only about 160 KB, so it is the nesting that gets it refused; the 2
    // MB string is flat, so there it is the size. Forty levels are still accepted.
    const Case cases[] = {
        {"nested 80000 deep",
         "[" + entry + ",{\"x\":" + std::string(80000, '[') + std::string(80000, ']') + "}]", 0},
        {"over 1 MB", "[" + entry + ",{\"x\":\"" + std::string(2 << 20, 'a') + "\"}]", 0},
        {"nested 40 deep", "[" + entry + ",{\"x\":" + std::string(40, '[') + std::string(40, ']') + "}]", 1},
    };
    for (const auto& c : cases) {
        ContentDir dir(c.text);
        test::Harness h(with(dir));
        EXPECT_EQ(game::loadOtherApps(h.shell()).size(), c.icons) << c.label;
    }
}

}  // namespace
