// The oil can's close-up (item 13): pried open with the spoon, then its lid opens and shuts.
#include "game/pi/viewerKit.h"
#include "game/shell.h"

namespace game::pi {

namespace {

struct OilCanState {
    bool lidOpen = false;  // a reopened can shows its lid shut
    eng::Handle<eng::ImageRect> open, spoon, spoonOpen;
    eng::Handle<eng::RectObject> pry, lid;
};

}  // namespace

void buildOilCan(const CloseUp& c) {
    auto st = std::make_shared<OilCanState>();
    auto kit = c.kit;
    // Value 1 is a can not yet pried open. It decides which of the two zones over the same area,
    // pry or lid, starts active.
    const bool closed = kit->value(Item::oil_can) == 1;

    st->open = c.pictureTL(pic::item_oil_can_open, 155.5, 40);
    st->spoon = c.pictureTL(pic::item_oil_can_spoon, 212, 82.5);
    st->spoonOpen = c.pictureTL(pic::item_oil_can_spoon_open, 202, 72);

    c.zone("describe", {160, 70, 150, 150}, true, [kit] { kit->describe("オイル缶だ", 200); });

    // With the spoon selected, the spoon shows at once, the opened can after 700 ms, and the lid
    // zone after 1700 ms. Touches are blocked throughout, so no tap lands between the steps.
    st->pry = c.zone("pry", {150, 50, 100, 70}, closed, [kit, st] {
        if (!kit->selected(Item::spoon)) {
            kit->describe("固くて開かない・・・・", 180);
            return;
        }
        kit->fadeDescriptionOut();
        kit->block();
        hide(st->pry);
        show(st->spoon);
        // Stored before the delays, so the can counts as open even if the animation is not watched
        // to its end.
        kit->set(Item::oil_can, 2);
        kit->after(700, [kit, st] {
            kit->play(kit->snd().oil_open_sound, 1);
            hide(st->spoon);
            show(st->spoonOpen);
            show(st->open);
            kit->after(1000, [kit, st] {
                kit->release();
                hide(st->spoonOpen);
                show(st->lid);
                // The can is drawn open at this point, so the first tap on the lid shuts it.
                st->lidOpen = true;
            });
        });
    });

    // Flips the picture and `lidOpen` together; the can's value stays 2 either way.
    st->lid = c.zone("lid", {150, 50, 100, 70}, !closed, [kit, st] {
        kit->describe("中身は残ってるようだ", 167);
        if (!st->lidOpen) {
            kit->play(kit->snd().oil_open2_sound, 2);
            show(st->open);
            st->lidOpen = true;
        } else {
            kit->play(kit->snd().oil_close_sound, 3);
            hide(st->open);
            st->lidOpen = false;
        }
    });
}

}  // namespace game::pi
