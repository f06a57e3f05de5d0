// The three ad views: their places by context, the hooks, and the request filter that sends links
// out of the game and rebuilds the views.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/lib/setAd.h"
#include "game/shell.h"
#include "test_menu_helpers.h"

namespace {

using namespace menutest;

enum class Context { Opening, InGame, Bbs };

const char* contextName(Context c) {
    return c == Context::Opening ? "opening" : c == Context::InGame ? "inGame" : "bbs";
}

void enter(test::Harness& h, Context c) {
    if (c == Context::Opening) {
        toTitle(h);
        return;
    }
    toRoom(h);
    if (c == Context::Bbs) h.run(tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBbsX, kBbsY));
}

// Where each view stands in a context: shown at its place, or hidden above the screen.
void expectPlaced(const json& d, Context c) {
    auto ad1 = webView(d, "ad1"), ad2 = webView(d, "ad2"), ad3 = webView(d, "ad3");
    ASSERT_TRUE(ad1 && ad2 && ad3) << d["webViews"].dump();
    EXPECT_EQ((*ad1)["x"], 0);
    EXPECT_EQ((*ad1)["y"], c == Context::Bbs ? 270 : -320);
    EXPECT_EQ((*ad2)["x"], 412);
    EXPECT_EQ((*ad2)["y"], c == Context::InGame ? 5 : -320);
    EXPECT_EQ((*ad3)["x"], 0);
    EXPECT_EQ((*ad3)["y"], c == Context::Opening ? 260 : -320);
}

TEST(Ads, ThreeViewsOfTheirSizesPlacedForTheTitleAfterStartUp) {
    test::Harness h;
    auto d = toTitle(h);
    EXPECT_EQ(d["adScene"], "opening");
    expectPlaced(d, Context::Opening);
    const std::vector<std::tuple<std::string, int, int>> sizes = {
        {"ad1", 320, 50}, {"ad2", 78, 70}, {"ad3", 420, 60}};
    for (auto& [name, w, hgt] : sizes) {
        auto v = webView(d, name);
        ASSERT_TRUE(v);
        EXPECT_EQ((*v)["w"], w) << name;
        EXPECT_EQ((*v)["h"], hgt) << name;
        EXPECT_FALSE(h.engine().findWebView(name)->hasBackground) << name;
    }
    const std::string banner = (*webView(d, "ad1"))["url"];
    EXPECT_NE(banner.find("html/fluctAdBanner.html"), std::string::npos) << banner;
    // No ad server set: the remote views show nothing.
    EXPECT_EQ((*webView(d, "ad2"))["url"], "");
    EXPECT_EQ((*webView(d, "ad3"))["url"], "");
    ASSERT_EQ(h.shell().webAdView.size(), 3u);
}

TEST(Ads, RoomShowsTheIconBlockAndTheBoardTheBanner) {
    test::Harness h;
    auto d = toRoom(h);
    EXPECT_EQ(d["adScene"], "inGame");
    expectPlaced(d, Context::InGame);
    d = h.run(tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBbsX, kBbsY) + "dump");
    EXPECT_EQ(d["adScene"], "bbs");
    EXPECT_EQ((*webView(d, "ad1"))["y"], 270);
    EXPECT_EQ((*webView(d, "ad3"))["y"], -320);
    // The banner lies above the board.
    EXPECT_EQ(d["webViews"].back()["name"], "ad1");
}

struct RequestCase {
    const char* name;
    const char* url;
    bool goesOut;
};

const RequestCase kRequests[] = {
    {"http", "http://ads.example.net/landing?x=1", true},
    {"market", "market://details?id=jp.example.escape.kura", true},
    {"mailto", "mailto:info@example.net", true},
    {"https", "https://secure.example.net/page", false},
    {"qvTransOverHttp", "http://ads.example.net/devAd/qvTrans_more.html", false},
    {"relative", "page2.html", false},
};

using RequestParam = std::tuple<Context, std::string, RequestCase>;
class AdRequest : public ::testing::TestWithParam<RequestParam> {};

TEST_P(AdRequest, LinksLeaveTheGameAndRebuildTheViewsForTheContext) {
    const auto& [ctx, view, rq] = GetParam();
    test::Harness h;
    enter(h, ctx);
    const auto before = h.dump();
    const std::string firstPage = (*webView(before, view))["url"];

    auto d = h.run("webrequest " + view + " " + rq.url + "\ndump");
    EXPECT_EQ(d["adScene"], contextName(ctx));
    if (rq.goesOut) {
        EXPECT_EQ(d["opened"], (json{rq.url}));
        EXPECT_EQ((*webView(d, view))["url"], firstPage);  // back on its first page
        // Rebuilt and placed by the context's table.
        expectPlaced(d, ctx);
    } else {
        EXPECT_TRUE(d["opened"].empty());
        EXPECT_EQ((*webView(d, view))["url"], rq.url);
        // Loaded in place: nothing moves.
        for (const char* name : {"ad1", "ad2", "ad3"}) {
            EXPECT_EQ((*webView(d, name))["x"], (*webView(before, name))["x"]) << name;
            EXPECT_EQ((*webView(d, name))["y"], (*webView(before, name))["y"]) << name;
        }
    }
    // Exactly one view of each name after a rebuild.
    int ads = 0;
    for (const auto& v : d["webViews"]) ads += v["name"].get<std::string>().rfind("ad", 0) == 0;
    EXPECT_EQ(ads, 3);
    // The board stays open through it.
    EXPECT_EQ(webView(d, "bbs").has_value(), ctx == Context::Bbs);
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, AdRequest,
    ::testing::Combine(::testing::Values(Context::Opening, Context::InGame, Context::Bbs),
                       ::testing::Values("ad1", "ad2", "ad3"), ::testing::ValuesIn(kRequests)),
    [](const auto& i) {
        return std::string(contextName(std::get<0>(i.param))) + "_" + std::get<1>(i.param) + "_" +
               std::get<2>(i.param).name;
    });

TEST(Ads, RemotePagesComeFromTheConfiguredServer) {
    test::Harness h;
    toTitle(h);
    h.shell().settings.adServer = "http://ads.example.net";
    auto d = h.run("webrequest ad3 market://details?id=x\ndump");
    EXPECT_EQ(d["opened"], (json{"market://details?id=x"}));
    EXPECT_EQ((*webView(d, "ad2"))["url"], "http://ads.example.net/devAd/qvTrans_tolvane2_and_ja.html");
    EXPECT_EQ((*webView(d, "ad3"))["url"], "http://ads.example.net/devAd/qvTrans_tolvane1_and_ja.html");
    expectPlaced(d, Context::Opening);
}

TEST(Ads, HooksMoveTheirOwnViewOnly) {
    test::Harness h;
    toTitle(h);
    auto& S = h.shell();
    S.showBannarAd();
    S.showIconAd();
    S.hideMultiIconAd();
    auto d = h.dump();
    EXPECT_EQ((*webView(d, "ad1"))["y"], 270);
    EXPECT_EQ((*webView(d, "ad2"))["y"], 5);
    EXPECT_EQ((*webView(d, "ad3"))["y"], -320);
    EXPECT_EQ((*webView(d, "ad3"))["x"], 0);  // a hidden view keeps its x
    EXPECT_EQ(d["adScene"], "opening");       // the hooks do not look at the context
    // The banner comes to the front of the web views.
    S.showIconAd();
    S.showBannarAd();
    EXPECT_EQ(h.dump()["webViews"].back()["name"], "ad1");
    S.hideBannarAd();
    S.hideIconAd();
    S.showMultiIconAd();
    expectPlaced(h.dump(), Context::Opening);
}

TEST(Ads, OtherLanguagesBuildNoViewsAndTheHooksDoNothing) {
    test::Harness h;
    toTitle(h);
    auto& S = h.shell();
    for (auto& v : S.webAdView) v->removeSelf();
    S.webAdView.clear();
    S.lang = "en";
    game::setAd(S);
    EXPECT_TRUE(S.webAdView.empty());
    for (auto* hook : {&S.showBannarAd, &S.hideBannarAd, &S.showIconAd, &S.hideIconAd, &S.showMultiIconAd,
                       &S.hideMultiIconAd}) {
        ASSERT_TRUE(*hook);
        (*hook)();
    }
    auto d = h.run("wait 100\ndump");
    EXPECT_FALSE(webView(d, "ad1"));
    EXPECT_FALSE(webView(d, "ad2"));
    EXPECT_FALSE(webView(d, "ad3"));
}

TEST(Ads, FilterIsAPlainSubstringTest) {
    using game::AdRequestAction;
    const std::vector<std::pair<std::string, AdRequestAction>> cases = {
        {"http://x.example/", AdRequestAction::OpenOutside},
        {"market://details?id=a", AdRequestAction::OpenOutside},
        {"mailto:a@b.example", AdRequestAction::OpenOutside},
        {"https://x.example/", AdRequestAction::Load},
        {"http://x.example/qvTrans_a.html", AdRequestAction::Load},
        {"https://x.example/?next=http://y.example", AdRequestAction::OpenOutside},
        {"file:///content/html/fluctAdBanner.html", AdRequestAction::Load},
        {"HTTP://X.EXAMPLE/", AdRequestAction::Load},
        {"", AdRequestAction::Load},
    };
    for (const auto& [url, want] : cases) EXPECT_EQ(game::classifyAdRequest(url), want) << url;
}

// The views' own first pages pass the filter too. Were one of them an address that leaves the game
// (here the banner page, from a content pack installed under a folder whose name holds "http:"),
// opening it outside and rebuilding would request it again without end: while the views are built
// it is refused instead, and the game goes on.
TEST(Ads, AFirstPageThatWouldLeaveTheGameIsRefusedNotLooped) {
    namespace fs = std::filesystem;
    const std::string root = test::makeTempDir("kormath-ads-");
    const std::string pack = root + "/http:pack";
    fs::create_directories(pack + "/html");
    std::ofstream(pack + "/html/fluctAdBanner.html") << "<html></html>";
    {
        test::HarnessOptions o;
        o.contentDir = pack;
        test::Harness h(o);
        auto d = toTitle(h);
        EXPECT_TRUE(d["opened"].empty());
        EXPECT_EQ((*webView(d, "ad1"))["url"], "");  // the banner shows nothing
        expectPlaced(d, Context::Opening);

        // A link followed in the icon row still leaves the game once and rebuilds once.
        d = h.run("webrequest ad3 http://ads.example.net/landing\ndump");
        EXPECT_EQ(d["opened"], (json{"http://ads.example.net/landing"}));
        expectPlaced(d, Context::Opening);
        int ads = 0;
        for (const auto& v : d["webViews"]) ads += v["name"].get<std::string>().rfind("ad", 0) == 0;
        EXPECT_EQ(ads, 3);
    }
    fs::remove_all(root);
}

}  // namespace
