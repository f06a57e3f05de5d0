/*
 * Turns a row of page groups sideways, one screen width per page, by finger or through the
 * returned functions. Touches on a transparent full-screen rectangle and calls to turn both end in
 * one shared state, which holds the current page number and the running tweens. A drag moves the
 * pages directly; its end starts tweens that either bring a neighbour to x 0 or put the pages
 * back. Each new slide first cancels the old tweens, so two never pull on the same page.
 */
#include "game/lib/monkeySlider.h"

#include "game/shell.h"

namespace game {

namespace {

constexpr double kSlideMs = 400;
constexpr double kTurnDistance = 40;  // a drag must go further than this to turn

struct SliderState {
    Shell* S = nullptr;
    std::vector<eng::Handle<eng::Group>> pages;  // index 0 = page 1
    int current = 1;
    double startX = 0, lastX = 0;
    std::vector<eng::TweenHandle> slide;
    std::shared_ptr<PageListener> listener;
    eng::Handle<eng::RectObject> surface;

    int count() const { return static_cast<int>(pages.size()); }
    // A number outside 1..count gives an empty handle, which lets the slides, placements and drags
    // ask for the neighbours of the first or last page without a check of their own.
    eng::Handle<eng::Group> page(int n) const {
        return n >= 1 && n <= count() ? pages[n - 1] : eng::Handle<eng::Group>{};
    }
    double W() const { return S->W; }

    void stopSlide() {
        for (auto& t : slide) S->E.clock().cancel(t);
        slide.clear();
    }
    void slideTo(int n, double x) {
        auto p = page(n);
        if (!p) return;
        eng::TweenProps props;
        props.x = x;
        eng::TweenOptions o;
        o.time = kSlideMs;
        o.easing = eng::Easing::OutExpo;
        slide.push_back(S->E.clock().to(p, props, o));
    }
    void place(int n, double x) {
        if (auto p = page(n)) p->x = x;
    }
    void next() {
        stopSlide();
        slideTo(current, -W());
        slideTo(current + 1, 0);
        ++current;
        // With pages laid out at 0, W and 2W, turning from 1 to 2 moves page 3 from 2W to W;
        // without this it would trail a full width behind in the next drag.
        place(current + 1, W());  // the page after the new one waits on the right
    }
    void prev() {
        stopSlide();
        slideTo(current, W());
        slideTo(current - 1, 0);
        --current;
        place(current - 1, -W());
    }
    void snapBack() {
        stopSlide();
        slideTo(current, 0);
        slideTo(current - 1, -W());
        slideTo(current + 1, W());
    }
    // At either end, or for any other word, nothing moves and the number comes back unchanged. The
    // listener is not told of these turns; only the end of a touch calls it.
    int turn(const std::string& dir) {
        if (dir == "next" && current < count())
            next();
        else if (dir == "prev" && current > 1)
            prev();
        return current;
    }
    void drag(double dx) {
        for (int n : {current - 1, current, current + 1})
            if (auto p = page(n)) p->x += dx;
    }
    bool handle(const eng::TouchEvent& e) {
        auto& input = S->E.input();
        eng::Handle<eng::DisplayObject> self = surface;
        switch (e.phase) {
            case eng::TouchPhase::Began:
                input.setFocus(self);
                startX = lastX = e.x;
                break;
            case eng::TouchPhase::Moved:
                if (input.focus() != self) break;
                // Grabbing a page stops its slide; it follows the finger from where it is.
                stopSlide();
                drag(e.x - lastX);
                lastX = e.x;
                break;
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Cancelled: {
                if (input.focus() != self) break;
                // The whole distance since the touch began decides, not the last step: -41 brings
                // the next page, -40 slides back. A cancelled touch never turns.
                const double d = e.x - startX;
                if (e.phase == eng::TouchPhase::Cancelled)
                    snapBack();
                else if (d < -kTurnDistance && current < count())
                    next();
                else if (d > kTurnDistance && current > 1)
                    prev();
                else
                    snapBack();
                if (listener) listener->changePageNum(current);
                input.setFocus({});
                break;
            }
        }
        return true;
    }
};

}  // namespace

MonkeySlider newMonkeySlider(Shell& S, eng::Handle<eng::Group> parent,
                             std::vector<eng::Handle<eng::Group>> pages, int startPage,
                             std::shared_ptr<PageListener> listener) {
    auto st = std::make_shared<SliderState>();
    st->S = &S;
    st->pages = std::move(pages);
    st->listener = std::move(listener);
    // The inner max keeps the upper bound at 1 for an empty list; with three pages, 0 becomes 1
    // and 5 becomes 3.
    st->current = std::max(1, std::min(startPage, std::max(1, st->count())));
    // Starting at page 1 leaves the pages where the caller put them, so they must already stand
    // side by side.
    if (st->current > 1) {
        for (int n = 1; n <= st->count(); ++n)
            st->place(n, n < st->current ? -S.W : n == st->current ? 0 : S.W);
    }
    auto& g = parent ? *parent : S.E.stage();
    st->surface = g.newRect({0, 0, S.W, S.H}, eng::Color{0, 0, 0, 0});
    st->surface->name = "swipeSurface";
    // The surface's listener owns the state; the turn operation only watches it.
    st->surface->addTouchListener([st](const eng::TouchEvent& e) { return st->handle(e); });
    std::weak_ptr<SliderState> weak = st;
    MonkeySlider m;
    m.surface = st->surface;
    // Once the surface is gone (the overlay closed) there is nothing left to turn.
    m.turn = [weak](const std::string& dir) {
        auto s = weak.lock();
        return s && s->surface ? s->turn(dir) : 0;
    };
    m.page = [weak] {
        auto s = weak.lock();
        return s && s->surface ? s->current : 0;
    };
    return m;
}

}  // namespace game
