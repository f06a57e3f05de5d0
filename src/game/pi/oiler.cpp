// The oiler's close-up (item 3): open it, look in, take the shelf key, pour oil from the opened can.
#include "game/pi/viewerKit.h"

namespace game::pi {

namespace {

// Stacks every picture and tap zone of one close-up up front and switches between a closed, an
// open and a looking-inside view by setting alphas. The tap handlers share one OilerState through
// a shared_ptr, because they must reach zones that are created after them. The holding value
// steers the flow: 2 or 3 lets the lid open, 3 shows oil inside, and pouring turns 2 into 3.
struct OilerState {
    bool inside = false;  // looking into the body
    eng::Handle<eng::ImageRect> off, body, lid, kotti, oil, key;
    eng::Handle<eng::RectObject> openZone, insideZone, closeZone, keyZone;
};

}  // namespace

void buildOiler(const CloseUp& c) {
    auto st = std::make_shared<OilerState>();
    const int state = c.kit->value(Item::oiler);
    // Any other value leaves openZone inactive, and as its handler is the way to the other zones,
    // only the description then answers taps.
    const bool canOpen = state == 2 || state == 3;

    st->off = c.picture(pic::item_oiler_off, 194, 146.5, canOpen);
    st->body = c.picture(pic::item_oiler_open, 161.7, 162.4);
    st->lid = c.picture(pic::item_oiler_huta_open, 301.7, 107.4);
    st->kotti = c.picture(pic::item_oiler_kotti, 161.7, 162.4);
    st->oil = c.picture(pic::item_oiler_oil_in, 176.5, 172);
    st->key = c.picture(pic::item_oiler_key, 185.3, 169.5);

    c.zone("describe", {90, 40, 300, 200}, true, [c] { c.kit->describe("油差しだ", 210); });

    st->openZone = c.zone("openLid", {90, 40, 200, 200}, canOpen, [c, st] {
        c.kit->play(c.kit->snd().oiler_sound, 2);
        hide(c.img);
        hide(st->off);
        show(st->body);
        show(st->lid);
        hide(st->openZone);
        show(st->closeZone);
        show(st->insideZone);
    });

    st->insideZone = c.zone("inside", {100, 100, 120, 120}, false, [c, st] {
        Kit& k = *c.kit;
        if (!st->inside) {
            // Look in.
            hide(st->body);
            show(st->kotti);
            // Both values must be 0, so a key already taken does not show again on a later look.
            if (k.value(Item::shelf_key) == 0 && k.shelfKey() == 0) {
                show(st->key);
                show(st->keyZone);
            }
            if (k.value(Item::oiler) == 3) {
                show(st->oil);
                k.describe("油が入っている", 190);
            }
            st->inside = true;
        } else if (k.selected(Item::oil_can) && k.value(Item::oil_can) == 2 && k.value(Item::oiler) == 2) {
            // Pour the oil can in; the oil keeps rising while touches are held back.
            k.block();
            k.play(k.snd().oil_in_sound, 4);
            k.fade(st->oil, 1, 800);
            // Stored at once, not when the fade ends: a second pour then fails the test for 2.
            k.set(Item::oiler, 3);
            // Pairs with block() above, 1300 ms after the 800 ms fade has ended.
            k.after(2100, [kit = c.kit] { kit->release(); });
        } else {
            // Look away.
            k.fadeDescriptionOut();
            hide(st->kotti);
            hide(st->key);
            hide(st->oil);
            hide(st->keyZone);
            show(st->body);
            st->inside = false;
        }
    });

    st->closeZone = c.zone("closeLid", {230, 20, 180, 190}, false, [c, st] {
        c.kit->play(c.kit->snd().oiler_sound, 3);
        c.kit->fadeDescriptionOut();
        hide(st->body);
        hide(st->lid);
        hide(st->kotti);
        hide(st->key);
        hide(st->oil);
        hide(st->closeZone);
        hide(st->insideZone);
        hide(st->keyZone);
        show(c.img);
        show(st->off);
        show(st->openZone);
        // The lid can be closed while looking in; without this reset the first tap after reopening
        // would look away instead of in.
        st->inside = false;
    });

    // Above the inside zone, so a tap on the shown key takes it.
    st->keyZone = c.zone("key", {100, 100, 120, 120}, false, [c, st] {
        Kit& k = *c.kit;
        hide(st->key);
        hide(st->keyZone);
        // Must precede refreshPanel, which hands the holding values to the panel.
        k.set(Item::shelf_key, 1);
        k.openPickUp(Item::shelf_key);
        k.play(k.snd().item_get_sound, 30);
        k.refreshPanel();
    });
}

}  // namespace game::pi
