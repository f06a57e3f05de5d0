// The house window of view E: the sash pushed up by a held finger, frozen when the finger leaves
// the window, dropped on release or when the touch is called off; the plate propping it open.
#include "test_view_ef.h"

namespace viewef {
namespace {

// Drives the window with raw touches and reads the sash's place back from the drawn objects. The
// sash travels between y 54, shut, and y -120, fully raised, so a smaller number means a higher
// sash.
class Window : public Inner {
protected:
    void toWindow(const std::function<void(json&)>& prepare = {}) {
        enter("main_e_window", prepare);
        EXPECT_EQ(sashTop(), 54);
    }
    double sashTop() const {
        json s = pictureNamed("main_e_window_window");
        // -1000 lies outside the sash's travel, so when no sash is drawn, as with the plate in
        // place, a check for an exact position fails instead of matching by chance.
        return s.is_null() ? -1000 : s["y"].get<double>();
    }
};

constexpr P kPane{246, 160}, kOutside{420, 160}, kWall{60, 120};

TEST_F(Window, TheSashRisesWhileHeldAndDropsAtOnceOnRelease) {
    toWindow();
    EXPECT_EQ(boxOf(pictureNamed("main_e_window_window")), (Box{137, 54, 218.5, 218.5}));
    EXPECT_EQ(boxOf(pictureNamed("main_e_window_back")), (Box{130, 40, 350, 280}));
    down(kPane, 500);
    EXPECT_EQ(channelsOf("aaa.wav"), std::vector<int>{2});
    // The whole travel is 54 - (-120) = 174, covered in about a second. Half a second gives 54 -
    // 87 = -33, and the tolerance accepts -39 to -27.
    EXPECT_NEAR(sashTop(), 54 - 174 * 0.5, 6) << "halfway up after half a second";
    // With the 500 ms before it this makes 1300 ms, longer than a full rise takes, so the check
    // that follows is on the stop at the top.
    run("wait 800");
    EXPECT_EQ(sashTop(), -120) << "it stops at the top";
    up(kPane);
    EXPECT_EQ(sashTop(), 54);
    EXPECT_EQ(channelsOf("080102_170556_xxx.wav"), std::vector<int>{7});
    // The channels turn round for each push: open 1-5, close 6-9.
    for (int i = 0; i < 4; ++i) {
        down(kPane);
        up(kPane);
    }
    // The first push and these four make five: enough for the open sound to wrap from 5 to 1, and
    // for the close sound, which starts at 7, to wrap from 9 to 6.
    EXPECT_EQ(channelsOf("aaa.wav"), (std::vector<int>{2, 3, 4, 5, 1}));
    EXPECT_EQ(channelsOf("080102_170556_xxx.wav"), (std::vector<int>{7, 8, 9, 6, 7}));
    EXPECT_EQ(field("window_metal"), 0);
}

TEST_F(Window, DraggedOutOfTheWindowTheSashStaysWhereItGotTo) {
    toWindow();
    down(kPane, 300);
    move(kOutside, 50);
    // The height reached depends on timing, so it is recorded, not computed. It must lie strictly
    // between the two ends, since a sash already at an end would look frozen anyway.
    const double frozen = sashTop();
    EXPECT_LT(frozen, 54);
    EXPECT_GT(frozen, -120);
    move(kPane, 500);
    EXPECT_EQ(sashTop(), frozen) << "coming back inside does not push it again";
    up(kOutside);
    EXPECT_EQ(sashTop(), 54);
    EXPECT_TRUE(played("080102_170556_xxx.wav").empty()) << "let go outside the window: no sound";
    // Let go inside after a drag outside: it clatters.
    down(kPane, 100);
    // No move back inside comes before the release, so it is the point of release that decides the
    // sound. Channel 7, the first in turn, also shows that the silent release above used up no
    // channel.
    move(kOutside);
    up(kPane);
    EXPECT_EQ(channelsOf("080102_170556_xxx.wav"), std::vector<int>{7});
}

TEST_F(Window, ATouchBeginningOutsideTheWindowDoesNothing) {
    toWindow();
    down(kWall, 100);
    move(kPane, 500);
    EXPECT_EQ(sashTop(), 54);
    up(kPane);
    EXPECT_TRUE(played("aaa.wav").empty());
    EXPECT_TRUE(played("080102_170556_xxx.wav").empty());
}

TEST_F(Window, ACalledOffTouchDropsTheSashSilently) {
    toWindow();
    down(kPane, 400);
    EXPECT_LT(sashTop(), 54);
    cancel(300);
    EXPECT_EQ(sashTop(), 54);
    EXPECT_TRUE(played("080102_170556_xxx.wav").empty());
    EXPECT_EQ(scene(), "main_e_window");
}

TEST_F(Window, ThePlatePlacedAnywherePropsTheWindowOpenUntilTakenOut) {
    toWindow(with({{"item_metal", 1}}, {{8, 1}}));
    select(8);
    // The wall is outside the pane, where a touch without the plate does nothing, so this also
    // shows that placing the plate needs no aim.
    down(kWall, 500);
    EXPECT_EQ(sashTop(), 54) << "with the plate selected the finger does not push the sash";
    EXPECT_EQ(field("window_metal"), 0) << "the plate goes in when the touch ends";
    up(kWall);
    EXPECT_EQ(channelsOf("metal_window.wav"), std::vector<int>{10});
    EXPECT_EQ(field("window_metal"), 1);
    EXPECT_EQ(item(8), 0);
    EXPECT_EQ(last["panel"]["held"], json::array());
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{"main_e_window", "main_e_window_back", "main_e_window_metal"}));
    EXPECT_EQ(controls(), (std::vector<std::string>{"removePlate", "arrowBackButton"}));
    EXPECT_TRUE(played("aaa.wav").empty());

    tap(kBackArrow);
    EXPECT_TRUE(showsPicture("main_e_open")) << "the yard shows the window open";
    EXPECT_EQ(saved()->value("window_metal", 0), 1);
    EXPECT_EQ((*saved())["item"][7], 0);

    tap({185, 110});
    ASSERT_EQ(scene(), "main_e_window");
    tap({150, 160});
    // Placing and taking out share one sound and one turn of channels: 10 for the first, 11 for
    // the second.
    EXPECT_EQ(channelsOf("metal_window.wav"), (std::vector<int>{10, 11}));
    EXPECT_EQ(field("window_metal"), 0);
    EXPECT_EQ(item(8), 1);
    EXPECT_EQ(controls(), (std::vector<std::string>{"touchLayer", "arrowBackButton"}));
    EXPECT_EQ(sashTop(), 54);
    // And again: the plate moves between the panel and the window any number of times.
    select(8);
    tap(kPane);
    EXPECT_EQ(field("window_metal"), 1);
}

TEST_F(Window, ACalledOffTouchDoesNotPlaceThePlate) {
    toWindow(with({{"item_metal", 1}}, {{8, 1}}));
    select(8);
    down(kPane, 100);
    // The plate goes in when a touch ends, so a touch that is called off must not count as an
    // ending.
    cancel();
    EXPECT_EQ(field("window_metal"), 0);
    EXPECT_EQ(item(8), 1);
}

TEST_F(Window, TheBackArrowStaysAWayOutWithThePlateSelected) {
    toWindow(with({{"item_metal", 1}}, {{8, 1}}));
    select(8);
    // A touch off the pane can place the plate too, so the arrow has to take this tap first;
    // otherwise the plate would go in and the player would stay here.
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_e");
    EXPECT_EQ(field("window_metal"), 0);
}

}  // namespace
}  // namespace viewef
