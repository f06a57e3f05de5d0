// The book's close-up (item 9): the lock, the cover, four spreads with a page counter, the enlarged
// pictures of spreads 3 and 4, and the cigar butt that reveals the code on spreads 1 and 2.
#include "game/pi/viewerKit.h"
#include "game/shell.h"

namespace game::pi {

namespace {

// Shared by the handlers of one close-up, which keep it alive through a shared_ptr after buildBook
// returns. `page` is 0 until the cover is first opened and 1 to 4 for the spread in view; each
// handler has to keep pictures, tap zones and `page` in step itself.
struct BookState {
    int page = 0;
    int pageChannel = 5;  // the page sound rotates over channels 5 to 9
    eng::Handle<eng::ImageRect> lockOpen, pot, oiler, hidokei, shelfSita;
    eng::Handle<eng::ImageRect> spread1, spread1code, spread2, spread2code, spread3, spread4;
    eng::Handle<eng::ImageRect> backArrow, forwardArrow, returnImg;
    eng::Handle<eng::RectObject> cigar, cover, lock, left, right;
};

eng::Handle<eng::ImageRect> arrowImage(const CloseUp& c, double left, double top, double rotation) {
    auto a = c.g->add<eng::ImageRect>("img/under_button.png", 70, 35);
    a->setReferencePointKeepXY(eng::RefPoint::TopLeft);
    a->x = left;
    a->y = top;
    a->rotation = rotation;
    a->alpha = 0;
    return a;
}

template <class F>
void onTap(eng::Handle<eng::ImageRect> img, F fn) {
    // Returning true ends the tap here, so it does not also reach what lies under the arrow.
    img->addTapListener([fn = std::move(fn)](const eng::TapEvent&) {
        fn();
        return true;
    });
}

}  // namespace

// The book's value moves from 1 (locked) to 2 (unlocked) to 3 (code revealed). It decides what is
// visible at the start, so a reopened close-up remembers the lock and the code but begins with the
// cover shut.
void buildBook(const CloseUp& c) {
    auto st = std::make_shared<BookState>();
    Kit& k = *c.kit;
    const bool locked = k.value(Item::book) == 1;

    st->lockOpen = c.picture(pic::item_book_key_open, 279.3, 113.7, !locked);
    st->pot = c.picture(pic::item_book_pot, kCentreX, kCentreY);
    st->oiler = c.picture(pic::item_book_oiler, kCentreX, kCentreY);
    st->hidokei = c.picture(pic::item_book_hidokei, kCentreX, kCentreY);
    st->shelfSita = c.picture(pic::item_book_shelf_sita, kCentreX, kCentreY);
    st->spread1 = c.picture(pic::item_book_open1, kCentreX, kCentreY);
    st->spread1code = c.picture(pic::item_book_open1_angou, kCentreX, kCentreY);
    st->spread2 = c.picture(pic::item_book_open2, kCentreX, kCentreY);
    st->spread2code = c.picture(pic::item_book_open2_angou, kCentreX, kCentreY);
    st->spread3 = c.picture(pic::item_book_open3, kCentreX, kCentreY);
    st->spread4 = c.picture(pic::item_book_open4, kCentreX, kCentreY);

    auto kit = c.kit;
    // Steps the channel before playing: the first turn uses 6, then 7, 8, 9 and 5. A quick second
    // turn therefore does not share a channel with the one before it.
    auto pageSound = [kit, st] {
        st->pageChannel = st->pageChannel >= 9 ? 5 : st->pageChannel + 1;
        kit->play(kit->snd().book_page_sound, st->pageChannel);
    };
    // Spread 1 as it is now: the code version once the cigar butt has been used on it.
    auto showSpread1 = [kit, st] {
        if (kit->value(Item::book) == 3) {
            show(st->spread1code);
        } else {
            show(st->spread1);
            // The cigar zone belongs to the plain spread only; at value 3 it must stay hidden, as
            // hamaki has already been spent.
            show(st->cigar);
        }
    };
    auto showSpread2 = [kit, st] { show(kit->value(Item::book) == 3 ? st->spread2code : st->spread2); };
    // Leaves `page` alone; the arrow handlers that call this adjust it.
    auto closeBook = [st, c] {
        hide(st->backArrow);
        hide(st->forwardArrow);
        show(st->lockOpen);
        show(c.img);
        show(st->cover);
    };
    // Meant for pages 3 and 4 only: any page other than 3 gives spread 4.
    auto currentSpread = [st] { return st->page == 3 ? st->spread3 : st->spread4; };

    // Swaps spread 1 for its code version in place. Spread 2 needs no change here, because
    // showSpread2 reads the value 3 stored below when the page is turned.
    st->cigar = c.zone("cigar", {230, 110, 150, 110}, false, [kit, st] {
        if (!kit->selected(Item::hamaki)) return;
        hide(st->cigar);
        kit->play(kit->snd().hamaki_sound, 10);
        hide(st->spread1);
        show(st->spread1code);
        // Both values are written before refreshPanel, so that the panel is redrawn from the new
        // holdings.
        kit->set(Item::hamaki, 0);
        kit->set(Item::book, 3);
        kit->refreshPanel();
    });

    // Turned 90 degrees about their top-left corners: back covers x 65-100, forward x 370-405.
    st->backArrow = arrowImage(c, 100, 100, 90);
    // A turn of -90 about (370, 170) runs the 70-point length up from y 170 to 100, level with the
    // back arrow, which runs down from 100 to 170.
    st->forwardArrow = arrowImage(c, 370, 170, -90);

    st->cover = c.zone("cover", {140, 40, 200, 200}, !locked, [kit, st, c, showSpread1] {
        kit->play(kit->snd().book_open_close_sound, 1);
        hide(st->cover);
        hide(c.img);
        hide(st->lockOpen);
        showSpread1();
        show(st->backArrow);
        show(st->forwardArrow);
        // Set here because the two ways of closing leave different counts: going forward from
        // spread 4 ends at 1, going back from spread 1 ends at 0.
        st->page = 1;
    });

    // Only book_key changes anything: it is used up, the value becomes 2 and the cover zone takes
    // over from this one. The other two branches just show a text and leave the lock in place.
    st->lock = c.zone("lock", {240, 80, 80, 80}, locked, [kit, st] {
        if (kit->selected(Item::book_key)) {
            kit->fadeDescriptionOut();
            kit->play(kit->snd().key_sound, 4);
            hide(st->lock);
            show(st->lockOpen);
            show(st->cover);
            kit->set(Item::book_key, 0);
            kit->set(Item::book, 2);
            kit->refreshPanel();
        } else if (kit->selected(Item::shelf_key)) {
            kit->describeAtOnce("鍵が合わない", 195);
        } else {
            kit->describeAtOnce("鍵が掛かっている", 180);
        }
    });

    // Serves both zones, with the page choosing the picture: left gives the pot on page 3 and
    // hidokei on page 4. The arrows are hidden so that `page` cannot change meanwhile; the return
    // handler relies on it to know which pair to put away.
    auto enlarge = [st, c](eng::Handle<eng::ImageRect> onPage3, eng::Handle<eng::ImageRect> onPage4) {
        c.removeButton->toFront();
        hide(st->left);
        hide(st->right);
        hide(st->backArrow);
        hide(st->forwardArrow);
        hide(st->page == 3 ? st->spread3 : st->spread4);
        show(st->page == 3 ? onPage3 : onPage4);
        show(st->returnImg);
    };
    st->left = c.zone("left", {110, 90, 120, 100}, false, [st, enlarge] { enlarge(st->pot, st->hidokei); });
    st->right =
        c.zone("right", {240, 90, 120, 100}, false, [st, enlarge] { enlarge(st->oiler, st->shelfSita); });

    st->returnImg = c.g->add<eng::ImageRect>("img/under_button.png", 70, 35);
    st->returnImg->x = 240;
    st->returnImg->y = 220;
    st->returnImg->alpha = 0;
    onTap(st->returnImg, [st, currentSpread] {
        // A tap while this arrow is hidden must not bring the spread, zones and page arrows back
        // over another view.
        if (!shown(st->returnImg)) return;
        hide(st->returnImg);
        // Either picture of the pair may be the enlarged one, so both are hidden.
        if (st->page == 3) {
            hide(st->pot);
            hide(st->oiler);
        } else {
            hide(st->hidokei);
            hide(st->shelfSita);
        }
        show(currentSpread());
        show(st->left);
        show(st->right);
        show(st->backArrow);
        show(st->forwardArrow);
    });

    // The cases swap pictures and the shared ++page below counts, so a case has to break rather
    // than return. On spread 4 the count is set to 0 and the increment leaves it at 1.
    onTap(st->forwardArrow, [kit, st, pageSound, showSpread2, closeBook] {
        switch (st->page) {
            case 1:
                pageSound();
                hide(st->spread1);
                hide(st->spread1code);
                hide(st->cigar);
                showSpread2();
                break;
            case 2:
                pageSound();
                hide(st->spread2);
                hide(st->spread2code);
                show(st->spread3);
                // The zones stay up from here through spread 4, which is why the step from 3 to 4
                // does not touch them and closing hides them.
                show(st->left);
                show(st->right);
                break;
            case 3:
                pageSound();
                hide(st->spread3);
                show(st->spread4);
                break;
            case 4:
                kit->play(kit->snd().book_open_close_sound, 2);
                hide(st->left);
                hide(st->right);
                hide(st->spread4);
                closeBook();
                st->page = 0;  // the next opening starts at spread 1 again
                break;
            default:
                return;
        }
        ++st->page;
    });

    // The mirror of the forward handler, with --page after the switch. Going from 4 to 3 keeps the
    // left and right zones, going from 3 to 2 removes them, and spread 1 closes the book with
    // `page` at 0.
    onTap(st->backArrow, [kit, st, pageSound, showSpread1, showSpread2, closeBook] {
        switch (st->page) {
            case 1:
                kit->play(kit->snd().book_open_close_sound, 3);
                hide(st->spread1);
                hide(st->spread1code);
                hide(st->cigar);
                closeBook();
                break;
            case 2:
                pageSound();
                hide(st->spread2);
                hide(st->spread2code);
                showSpread1();
                break;
            case 3:
                pageSound();
                hide(st->spread3);
                showSpread2();
                hide(st->left);
                hide(st->right);
                break;
            case 4:
                pageSound();
                hide(st->spread4);
                show(st->spread3);
                break;
            default:
                return;
        }
        --st->page;
    });
}

}  // namespace game::pi
