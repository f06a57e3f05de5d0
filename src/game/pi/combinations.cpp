// Close-ups that change the holding values with one tap or one applied item: the bottle and its
// lid, the torch, the bottle with the small box, the small box, the screwdriver parts, the memo.
#include "game/pi/viewerKit.h"
#include "game/shell.h"

namespace game::pi {

namespace {

// Covers x 260 to 360 and y 60 to 160: the oil and the match work on this part of the picture, not
// on the whole default zone.
const eng::Rect kStickEnd{260, 60, 100, 100};

// Takes two taps: the first opens the box and uncovers the handle, the second takes the handle.
// The first writes nothing to the record, so a box closed in between is still at 2 and starts
// again from the first tap.
void smallBox(const CloseUp& c) {
    auto kit = c.kit;
    auto nejiNasi = c.pictureTL(pic::item_box_neji_nasi, 140, 40);
    auto opened = c.pictureTL(pic::item_box_open, 140, 40);
    auto handle = c.pictureTL(pic::item_box_open_driver_e, 196.5, 125);
    // The first handler has to show a zone that does not exist yet when the handler is made. The
    // shared pair lets it look the handle up at tap time.
    auto zones = std::make_shared<std::pair<eng::Handle<eng::RectObject>, eng::Handle<eng::RectObject>>>();
    // Screwed shut (state 1) the box does not react.
    zones->first = c.zone("unscrewedBox", kDefaultZone, kit->value(Item::box) == 2,
                          [c, kit, zones, nejiNasi, opened, handle] {
                              kit->play(kit->snd().oiler_sound, 2);
                              hide(zones->first);
                              hide(c.img);
                              hide(nejiNasi);
                              show(opened);
                              show(handle);
                              show(zones->second);
                          });
    zones->second = c.zone("handleInBox", kDefaultZone, false, [c, kit, zones, handle] {
        hide(zones->second);
        hide(handle);
        // The box is used up in exchange for driver_e. The record is changed first, so that the
        // panel and the new close-up are drawn from it.
        kit->set(Item::box, 0);
        kit->set(Item::driver_e, 1);
        kit->refreshPanel();
        kit->open(Item::driver_e);
        kit->play(kit->snd().item_get_sound, 30);
    });
}

// One zone with two uses: with driver_saki selected it joins the parts, otherwise it flips the
// picture. The same join can be made from driver_saki's own close-up, in buildCombination.
void driverHandle(const CloseUp& c) {
    auto kit = c.kit;
    auto temae = c.pictureTL(pic::item_driver_e_temae, 140, 40);
    c.zone("turnOver", kDefaultZone, true, [c, kit, temae] {
        if (kit->selected(Item::driver_saki)) {
            c.transform({{Item::driver_saki, 0}, {Item::driver_e, 0}, {Item::driver, 1}}, Item::driver,
                        kit->snd().driver_sound, 1);
            return;
        }
        // Turn the handle over.
        if (shown(c.img)) {
            // Which side is up is read from the picture itself, so no separate flag has to be kept
            // in step.
            hide(c.img);
            show(temae);
        } else {
            show(c.img);
            hide(temae);
        }
    });
}

// The zone starts active whatever the memo's value is, so a memo already at 2 still has to be
// unfolded by a tap each time it is opened.
void memo(const CloseUp& c) {
    auto kit = c.kit;
    auto unfolded = c.pictureTL(pic::item_memo_open, 140, 40);
    auto z = std::make_shared<eng::Handle<eng::RectObject>>();
    *z = c.zone("foldedMemo", kDefaultZone, true, [c, kit, z, unfolded] {
        hide(*z);
        kit->play(kit->snd().book_page_sound, 1);
        kit->set(Item::memo, 2);
        hide(c.img);
        show(unfolded);
        // The memo's panel picture does not change, so the panel is left as it is.
    });
}

}  // namespace

// Adds the tap zone for the open item; an item without a case gets none. The pairs given to
// `transform` are new holding values: {kobin, 0}, {huta, 0}, {kobin_huta, 1} trades two items for
// one. The argument after the list is the resulting item, then come the sound and its channel.
void buildCombination(const CloseUp& c) {
    auto kit = c.kit;
    // The handlers below capture `s` by reference and run after this function has returned, so it
    // must name a bank that outlives them.
    const SoundBank& s = kit->snd();
    switch (c.item()) {
        case Item::kobin:
            c.zone("apply", kDefaultZone, true, [c, kit] {
                if (!kit->selected(Item::huta)) {
                    kit->describe("大きめの瓶だ", 195);
                    return;
                }
                kit->fadeDescriptionOut();
                c.transform({{Item::kobin, 0}, {Item::huta, 0}, {Item::kobin_huta, 1}}, Item::kobin_huta,
                            kit->snd().huta_close_sound, 2);
            });
            break;
        // Undoes the kobin case: both the bottle and its lid come back, and the bottle is the item
        // named as the result.
        case Item::kobin_huta:
            c.zone("openLid", kDefaultZone, true, [c, &s] {
                c.transform({{Item::kobin_huta, 0}, {Item::kobin, 1}, {Item::huta, 1}}, Item::kobin,
                            s.huta_open_sound, 1);
            });
            break;
        case Item::wood:
            c.zone("apply", kDefaultZone, true, [c, kit, &s] {
                if (kit->selected(Item::nuno))
                    c.transform({{Item::wood, 0}, {Item::nuno, 0}, {Item::wood_cloth, 1}}, Item::wood_cloth,
                                s.nuno_sound, 1);
            });
            break;
        case Item::wood_cloth:
            c.zone("stickEnd", kStickEnd, true, [c, kit, &s] {
                // The can must be selected and already pried open (value 2, set in its own
                // close-up). It is not in the list, so it keeps its value and stays held.
                if (kit->selected(Item::oil_can) && kit->value(Item::oil_can) == 2)
                    c.transform({{Item::wood_cloth, 0}, {Item::wood_cloth_oil, 1}}, Item::wood_cloth_oil,
                                s.oil_kakeru_sound, 7);
            });
            break;
        case Item::wood_cloth_oil:
            c.zone("stickEnd", kStickEnd, true, [c, kit, &s] {
                if (!kit->selected(Item::match)) return;
                // The one delayed transform: the match is gone at once, the torch shows 800 ms later.
                kit->block();
                kit->set(Item::match, 0);
                kit->set(Item::wood_cloth_oil, 0);
                kit->set(Item::wood_cloth_oil_fire, 1);
                kit->play(s.fire_sound, 1);
                kit->after(800, [c, kit] {
                    // Released before the check below, so that the block taken at the tap ends
                    // even when the close-up is gone.
                    kit->release();
                    // Closed meanwhile (the panel was hidden by a move): the record already holds the torch.
                    if (!c.isOpen()) return;
                    kit->refreshPanel();
                    kit->open(Item::wood_cloth_oil_fire);
                });
            });
            break;
        // This bottle is emptied in two steps, kobin_huta_box to kobin_box to box. Neither step
        // changes the values of kobin or huta.
        case Item::kobin_huta_box:
            c.zone("openLid", kDefaultZone, true, [c, &s] {
                c.transform({{Item::kobin_huta_box, 0}, {Item::kobin_box, 1}}, Item::kobin_box,
                            s.huta_open_sound, 1);
            });
            break;
        case Item::kobin_box:
            c.zone("takeBox", kDefaultZone, true, [c, &s] {
                c.transform({{Item::kobin_box, 0}, {Item::box, 1}}, Item::box, s.item_get_sound, 30);
            });
            break;
        // The counterpart of driverHandle: here driver_e is applied to driver_saki, with the same
        // values and sound. A change to one recipe has to be made in both.
        case Item::driver_saki:
            c.zone("apply", kDefaultZone, true, [c, kit, &s] {
                if (kit->selected(Item::driver_e))
                    c.transform({{Item::driver_saki, 0}, {Item::driver_e, 0}, {Item::driver, 1}},
                                Item::driver, s.driver_sound, 1);
            });
            break;
        case Item::driver_e:
            driverHandle(c);
            break;
        case Item::box:
            smallBox(c);
            break;
        case Item::memo:
            memo(c);
            break;
        default:
            break;
    }
}

}  // namespace game::pi
