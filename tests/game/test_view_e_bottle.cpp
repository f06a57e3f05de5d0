// The small bottle's round trip: set afloat on the spring of view E while the water runs, the water
// shut off at the pipe of view A, the small box put into the bottle at the far end of the passage
// under view C and its lid put back, the water let run again, and the bottle with the box taken
// out of the spring. While the water is shut off no bottle shows on the spring.
#include "test_view_ef.h"

namespace viewef {
namespace {

// The far end of the passage, as far as the bottle goes (standing in until its view is built):
// the lid on the bottle, the box behind the fence and the bottle's mouth.
class FarEnd : public game::StageScene {
public:
    explicit FarEnd(game::Shell& s) : StageScene(s) {}

protected:
    void build() override {
        using game::Field;
        using game::Item;
        picture("img/tolvane/main_c_quarnel.jpg", {0, 0, 480, 320});
        lid_ = spot("lidOnBottle", {120, 39.2, 198, 217.5}).onTap([this] {
            setItem(Item::huta, 1);
            set(Field::kobin_huta_tyakudatu, 1);
        });
        box_ = spot("box", {310, 60, 200, 260}).onTap([this] { boxUp_ = !boxUp_; });
        mouth_ = spot("bottle", {145, 50, 150, 170})
                     .use(Item::huta,
                          [this] {
                              setItem(Item::huta, 0);
                              hidePanel();
                              set(Field::kobin_huta_tyakudatu, 0);
                          })
                     .otherwise([this] {
                         if (boxUp_) set(Field::kobin_in, 1);
                         boxUp_ = false;
                     });
    }
    void refresh() override {
        using game::Field;
        const bool bottle = f(Field::main_e_spring_kobin) == 1;
        const bool lidOn = f(Field::kobin_huta_tyakudatu) == 0;
        lid_.enabled(bottle && lidOn && f(Field::kobin_in) != 1);
        box_.enabled(f(Field::kobin_in) != 1);
        mouth_.enabled(bottle && !lidOn);
    }

private:
    game::Spot lid_, box_, mouth_;
    bool boxUp_ = false;
};

class BottleTrip : public Inner {
protected:
    void turnValve() {
        jump("main_a_hole_pipe");
        tap({240, 155});
        ASSERT_FALSE(last["alert"].is_null()) << "the pipe asks before turning the valve";
        run("alert 1\nwait 9000");
    }
    // The yard and the spring close-up: whether either draws a bottle.
    void expectSpringsWithoutBottle(const char* when) {
        jump("main_e");
        EXPECT_FALSE(showsPicture("main_e_kobin")) << when;
        EXPECT_TRUE(showsPicture("main_e_water_nasi")) << when;
        jump("main_e_spring");
        EXPECT_FALSE(showsPicture("main_e_spring_kobin")) << when;
        EXPECT_FALSE(showsPicture("main_e_spring_kobin_in")) << when;
        EXPECT_TRUE(showsPicture("main_e_spring_no_water")) << when;
        EXPECT_EQ(controls(), (std::vector<std::string>{"sundial", "arrowBackButton"})) << when;
    }
};

TEST_F(BottleTrip, TheBottleGoesThroughThePassageAndComesBackWithTheBox) {
    startGame(holding({15}, with({{"item_kobin", 1},
                                  {"item_kobin_water", 1},
                                  {"item_huta", 1},
                                  {"main_a_stone", 2},
                                  {"item_wood", 1},
                                  {"item_valve", 1},
                                  {"valve_tyakudatu", 1}})));
    for (const char* name : {"main_b_door", "main_g", "main_h"}) standIn(name);
    if (!h->engine().scenes().isRegistered("main_c_spring_susumu_up")) {
        game::Shell& S = h->shell();
        h->engine().scenes().registerScene("main_c_spring_susumu_up",
                                           [&S] { return std::make_unique<FarEnd>(S); });
    }

    // Afloat while the water runs.
    jump("main_e_spring");
    select(15);
    tap({290, 130});
    ASSERT_EQ(field("main_e_spring_kobin"), 1);

    turnValve();
    ASSERT_EQ(field("valve"), 1);
    expectSpringsWithoutBottle("the water shut off, the bottle at the far end");

    // At the far end: the lid off, the box up against the fence and dropped in, the lid back on.
    jump("main_c_spring_susumu_up");
    tap({220, 140});
    EXPECT_EQ(field("kobin_huta_tyakudatu"), 1);
    EXPECT_EQ(item(14), 1);
    tap({420, 200});
    tap({220, 130});
    EXPECT_EQ(field("kobin_in"), 1);
    select(14);
    tap({220, 130});
    EXPECT_EQ(field("kobin_huta_tyakudatu"), 0);
    EXPECT_EQ(item(14), 0);
    expectSpringsWithoutBottle("the box in the bottle, the water still shut off");

    turnValve();
    ASSERT_EQ(field("valve"), 0);
    jump("main_e");
    EXPECT_TRUE(showsPicture("main_e_kobin")) << "the water runs again and the bottle floats";
    jump("main_e_spring");
    EXPECT_TRUE(showsPicture("main_e_spring_kobin_in"));
    tap({295, 130});
    EXPECT_EQ(item(29), 1);
    EXPECT_EQ(field("main_e_spring_kobin"), 0);
    EXPECT_EQ(field("item_kobin_huta_box"), 1);
    tap(kBackArrow);
    EXPECT_FALSE(showsPicture("main_e_kobin"));
    auto file = saved();
    EXPECT_EQ((*file)["item"][28], 1);
    EXPECT_EQ(file->value("main_e_spring_kobin", -1), 0);
}

}  // namespace
}  // namespace viewef
