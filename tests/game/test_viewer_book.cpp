// The book's close-up: the lock, paging, enlarged pictures, the cigar butt.
#include "test_items_fixture.h"

using namespace itemtest;

namespace {

// Tap points inside the close-up's zones, in screen coordinates. Which zones react depends on the
// book's state and on the spread that is open.
constexpr double kLockX = 280, kLockY = 120;
constexpr double kForwardX = 387, kForwardY = 135;
constexpr double kBackX = 82, kBackY = 135;
constexpr double kCigarX = 300, kCigarY = 190;
constexpr double kReturnX = 240, kReturnY = 220;

// Channels of the page sound in the order played. The opening and closing of the cover use another
// file and are left out.
std::vector<int> pageChannels(const json& d) {
    std::vector<int> out;
    for (const auto& [f, c] : sounds(d))
        if (f == "paper00.wav") out.push_back(c);
    return out;
}

// The index of the last dumped object with that image, -1 when none.
int drawIndex(const json& d, const std::string& suffix) {
    // Every object advances i, with or without an image, so two results can be compared as drawing
    // positions. A later match overwrites found, which leaves the frontmost one.
    int i = 0, found = -1;
    for (const auto& o : d["objects"]) {
        // Objects without a picture may hold no string here, and converting that to std::string
        // would throw.
        if (o["image"].is_string()) {
            const std::string p = o["image"];
            // The size check comes first because the subtraction would wrap around for a path
            // shorter than the suffix.
            if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
                found = i;
        }
        ++i;
    }
    return found;
}

}  // namespace

TEST(Book, TheLockRefusesWithoutFading) {
    struct Case {
        std::initializer_list<std::pair<int, int>> items;
        int selectSlot;  // 0 = nothing selected
        const char* text;
    };
    // Only the other key, item 21, is told that it does not fit. An empty selection and an item
    // that is no key (2) both get the plain "locked" line.
    const Case cases[] = {{{{9, 1}, {21, 1}}, 9, "鍵が合わない"},
                          {{{9, 1}}, 0, "鍵が掛かっている"},
                          {{{9, 1}, {2, 1}}, 2, "鍵が掛かっている"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Game g(c.items);
        g.openCloseUp(1);
        if (c.selectSlot) g.select(c.selectSlot);
        json d = g.run("tap 280 120");  // no time passes: the text is there at once
        EXPECT_EQ(d["itemText"]["text"], c.text);
        EXPECT_DOUBLE_EQ(d["itemText"]["alpha"].get<double>(), 0.6);
        EXPECT_EQ(g.item(9), 1);
        // The cover stays shut.
        d = g.tap(180, 200);
        EXPECT_FALSE(hasImage(d, "item_book_open1.png"));
    }
}

TEST(Book, TheBookKeyUnlocksIt) {
    Game g({{9, 1}, {19, 1}});
    json d = g.openCloseUp(1);
    EXPECT_FALSE(hasImage(d, "item_book_key_open.png"));
    g.select(9);
    // The right key is used up (19 goes to 0) and the book moves from state 1 to 2. The panel is
    // refreshed as well: the selection is cleared and only the book is still held.
    d = g.tap(kLockX, kLockY);
    EXPECT_TRUE(played(d, "kachi20.wav", 4));
    EXPECT_EQ(g.item(19), 0);
    EXPECT_EQ(g.item(9), 2);
    EXPECT_EQ(d["selectedItem"], 0);
    EXPECT_EQ(d["panel"]["held"], json({9}));
    EXPECT_TRUE(hasImage(d, "item_book_key_open.png"));
    // The same point did nothing in the test above, while the book was locked.
    d = g.tap(180, 200);  // the cover now opens
    EXPECT_TRUE(played(d, "tm2_book003.wav", 1));
    EXPECT_TRUE(hasImage(d, "item_book_open1.png"));
}

TEST(Book, PagingForwardAndBackWithTheRotatingPageSound) {
    Game g({{9, 2}});
    g.openCloseUp(1);
    json d = g.tap(180, 200);
    EXPECT_TRUE(hasImage(d, "item_book_open1.png"));
    EXPECT_FALSE(hasImage(d, "img/tolvane/item_book.png"));
    EXPECT_FALSE(hasImage(d, "item_book_key_open.png"));

    // The empty first entry lets the page number serve as the index.
    const char* spreads[] = {"", "item_book_open1.png", "item_book_open2.png", "item_book_open3.png",
                             "item_book_open4.png"};
    std::vector<int> channels;
    // Spread 1 is already open, so three taps lead to spreads 2, 3 and 4.
    for (int page = 2; page <= 4; ++page) {
        d = g.tap(kForwardX, kForwardY);
        EXPECT_TRUE(hasImage(d, spreads[page])) << page;
        EXPECT_FALSE(hasImage(d, spreads[page - 1])) << page;
        for (int c : pageChannels(d)) channels.push_back(c);
    }
    d = g.tap(kForwardX, kForwardY);  // past spread 4: the book closes
    // The cover sound changes channel each time too: 1 on opening is followed by 2 here and 3 at
    // the last closing.
    EXPECT_TRUE(played(d, "tm2_book003.wav", 2));
    EXPECT_TRUE(hasImage(d, "img/tolvane/item_book.png"));
    EXPECT_TRUE(hasImage(d, "item_book_key_open.png"));
    EXPECT_FALSE(hasImage(d, "item_book_open4.png"));
    EXPECT_FALSE(hasImage(d, "img/under_button.png"));

    d = g.tap(180, 200);  // open again at spread 1, page forward to 2, back to 1, back closes
    EXPECT_TRUE(hasImage(d, "item_book_open1.png"));
    d = g.tap(kForwardX, kForwardY);
    for (int c : pageChannels(d)) channels.push_back(c);
    d = g.tap(kBackX, kBackY);
    for (int c : pageChannels(d)) channels.push_back(c);
    EXPECT_TRUE(hasImage(d, "item_book_open1.png"));
    d = g.tap(kBackX, kBackY);
    EXPECT_TRUE(played(d, "tm2_book003.wav", 3));
    EXPECT_TRUE(hasImage(d, "img/tolvane/item_book.png"));
    // Three pages forward use 6, 7 and 8, the page after reopening 9, and the page back wraps
    // round to 5. Closing the book turns no page and takes no channel from this row, and reopening
    // does not restart it.
    EXPECT_EQ(channels, (std::vector<int>{6, 7, 8, 9, 5}));
}

TEST(Book, EnlargedPicturesOnSpreadsThreeAndFour) {
    struct Case {
        int page;
        // Each of the two spreads has a left picture, hit at x 170, and a right one, hit at x 300;
        // y is 140 for both.
        double x;
        const char* picture;
    };
    const Case cases[] = {{3, 170, "item_book_pot.jpg"},
                          {3, 300, "item_book_oiler.jpg"},
                          {4, 170, "item_book_hidokei.jpg"},
                          {4, 300, "item_book_shelf_sita.jpg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Game g({{9, 2}});
        g.openCloseUp(1);
        g.tap(180, 200);
        json d = g.tap(170, 140);  // spread 1: the picture zones do not react
        EXPECT_FALSE(hasImage(d, "item_book_pot.jpg"));
        // Page 3 takes two forward taps and page 4 takes three, counted from spread 1.
        for (int p = 2; p <= c.page; ++p) d = g.tap(kForwardX, kForwardY);
        const std::string spread = c.page == 3 ? "item_book_open3.png" : "item_book_open4.png";
        d = g.tap(c.x, 140);
        EXPECT_TRUE(hasImage(d, c.picture));
        EXPECT_FALSE(hasImage(d, spread));
        // The close button comes to the front above the picture.
        EXPECT_GT(drawIndex(d, "remove_002_4848.png"), drawIndex(d, c.picture));
        // Putting the picture away returns to the spread it came from, not to spread 1 or the
        // closed cover.
        d = g.tap(kReturnX, kReturnY);
        EXPECT_FALSE(hasImage(d, c.picture));
        EXPECT_TRUE(hasImage(d, spread));
        EXPECT_TRUE(hasImage(d, "img/under_button.png"));
    }
}

TEST(Book, TheCigarButtRevealsTheCode) {
    Game g({{9, 2}, {18, 1}});
    g.openCloseUp(1);
    json d = g.tap(180, 200);
    EXPECT_TRUE(hasImage(d, "item_book_open1.png"));
    d = g.tap(kCigarX, kCigarY);  // nothing selected: nothing happens
    EXPECT_EQ(g.item(9), 2);
    // Slot 2 holds the cigar butt, item 18.
    g.select(2);
    d = g.tap(kCigarX, kCigarY);
    EXPECT_TRUE(played(d, "hamaki.wav", 10));
    EXPECT_EQ(g.item(18), 0);
    // State 3 stays in the record, so later openings show the code as well. The butt is used up,
    // and the spread that is open changes its picture at once.
    EXPECT_EQ(g.item(9), 3);
    EXPECT_TRUE(hasImage(d, "item_book_open1_angou.png"));
    EXPECT_FALSE(hasImage(d, "item_book_open1.png"));
    d = g.tap(kForwardX, kForwardY);
    EXPECT_TRUE(hasImage(d, "item_book_open2_angou.png"));
}

TEST(Book, CodeVersionsOnlyInStateThree) {
    for (int state : {2, 3}) {
        Game g({{9, state}});
        g.openCloseUp(1);
        json d = g.tap(180, 200);
        // Each pair of checks asks for exactly one of the two versions. The names cannot be
        // confused, since item_book_open1.png is not the ending of item_book_open1_angou.png.
        EXPECT_EQ(hasImage(d, "item_book_open1_angou.png"), state == 3);
        EXPECT_EQ(hasImage(d, "item_book_open1.png"), state == 2);
        d = g.tap(kForwardX, kForwardY);
        EXPECT_EQ(hasImage(d, "item_book_open2_angou.png"), state == 3);
        EXPECT_EQ(hasImage(d, "item_book_open2.png"), state == 2);
        d = g.tap(kForwardX, kForwardY);
        // From spread 3 on, both states are expected to show the same picture.
        EXPECT_TRUE(hasImage(d, "item_book_open3.png"));
    }
}
