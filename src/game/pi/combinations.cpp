// Close-ups that change the holding values with one tap or one applied item: the bottle and its
// lid, the torch, the bottle with the small box, the small box, the screwdriver parts, the memo.
#include "game/pi/viewerKit.h"
#include "game/shell.h"

namespace game::pi {

namespace {

const eng::Rect kStickEnd{260, 60, 100, 100};

void smallBox(const CloseUp& c) {
    auto kit = c.kit;
    auto nejiNasi = c.pictureTL("item_box_neji_nasi.png", 200, 200, 140, 40);
    auto opened = c.pictureTL("item_box_open.png", 200, 200, 140, 40);
    auto handle = c.pictureTL("item_box_open_driver_e.jpg", 63, 44, 196.5, 125);
    auto zones = std::make_shared<std::pair<eng::Handle<eng::RectObject>, eng::Handle<eng::RectObject>>>();
    // Screwed shut (state 1) the box does not react.
    zones->first = c.zone(kDefaultZone, kit->value(31) == 2, [c, kit, zones, nejiNasi, opened, handle] {
        kit->play(kit->snd().oiler_sound, 2);
        hide(zones->first);
        hide(c.img);
        hide(nejiNasi);
        show(opened);
        show(handle);
        show(zones->second);
    });
    zones->second = c.zone(kDefaultZone, false, [c, kit, zones, handle] {
        hide(zones->second);
        hide(handle);
        kit->set(31, 0);
        kit->set(32, 1);
        kit->refreshPanel();
        kit->open(32);
        kit->play(kit->snd().item_get_sound, 30);
    });
}

void driverHandle(const CloseUp& c) {
    auto kit = c.kit;
    auto temae = c.pictureTL("item_driver_e_temae.png", 200, 200, 140, 40);
    c.zone(kDefaultZone, true, [c, kit, temae] {
        if (kit->selected() == 16) {
            c.transform({{16, 0}, {32, 0}, {33, 1}}, 33, kit->snd().driver_sound, 1);
            return;
        }
        // Turn the handle over.
        if (shown(c.img)) {
            hide(c.img);
            show(temae);
        } else {
            show(c.img);
            hide(temae);
        }
    });
}

void memo(const CloseUp& c) {
    auto kit = c.kit;
    auto unfolded = c.pictureTL("item_memo_open.png", 200, 200, 140, 40);
    auto z = std::make_shared<eng::Handle<eng::RectObject>>();
    *z = c.zone(kDefaultZone, true, [c, kit, z, unfolded] {
        hide(*z);
        kit->play(kit->snd().book_page_sound, 1);
        kit->set(11, 2);
        hide(c.img);
        show(unfolded);
        // The memo's panel picture does not change, so the panel is left as it is.
    });
}

}  // namespace

void buildCombination(const CloseUp& c) {
    auto kit = c.kit;
    const SoundBank& s = kit->snd();
    switch (c.n) {
        case 4:
            c.zone(kDefaultZone, true, [c, kit] {
                if (kit->selected() != 14) {
                    kit->describe("大きめの瓶だ", 195);
                    return;
                }
                kit->fadeDescriptionOut();
                c.transform({{4, 0}, {14, 0}, {15, 1}}, 15, kit->snd().huta_close_sound, 2);
            });
            break;
        case 15:
            c.zone(kDefaultZone, true, [c, &s] {
                c.transform({{15, 0}, {4, 1}, {14, 1}}, 4, s.huta_open_sound, 1);
            });
            break;
        case 24:
            c.zone(kDefaultZone, true, [c, kit, &s] {
                if (kit->selected() == 17) c.transform({{24, 0}, {17, 0}, {25, 1}}, 25, s.nuno_sound, 1);
            });
            break;
        case 25:
            c.zone(kStickEnd, true, [c, kit, &s] {
                if (kit->selected() == 13 && kit->value(13) == 2)
                    c.transform({{25, 0}, {26, 1}}, 26, s.oil_kakeru_sound, 7);
            });
            break;
        case 26:
            c.zone(kStickEnd, true, [c, kit, &s] {
                if (kit->selected() != 28) return;
                // The one delayed transform: the match is gone at once, the torch shows 800 ms later.
                kit->block();
                kit->set(28, 0);
                kit->set(26, 0);
                kit->set(27, 1);
                kit->play(s.fire_sound, 1);
                kit->after(800, [c, kit] {
                    kit->release();
                    // Closed meanwhile (the panel was hidden by a move): the record already holds the torch.
                    if (!c.isOpen()) return;
                    kit->refreshPanel();
                    kit->open(27);
                });
            });
            break;
        case 29:
            c.zone(kDefaultZone, true, [c, &s] {
                c.transform({{29, 0}, {30, 1}}, 30, s.huta_open_sound, 1);
            });
            break;
        case 30:
            c.zone(kDefaultZone, true, [c, &s] {
                c.transform({{30, 0}, {31, 1}}, 31, s.item_get_sound, 30);
            });
            break;
        case 16:
            c.zone(kDefaultZone, true, [c, kit, &s] {
                if (kit->selected() == 32) c.transform({{16, 0}, {32, 0}, {33, 1}}, 33, s.driver_sound, 1);
            });
            break;
        case 32:
            driverHandle(c);
            break;
        case 31:
            smallBox(c);
            break;
        case 11:
            memo(c);
            break;
        default:
            break;
    }
}

}  // namespace game::pi
