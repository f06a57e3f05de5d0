// The display list: objects' lives, listeners and drawing order, buttons, and groups.
#include "engine/display.h"

#include <algorithm>

namespace eng {

void logError(const std::string& msg);  // engine.cpp

const char* toString(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
// DisplayObject

DisplayObject::~DisplayObject() = default;

Handle<Group> DisplayObject::parentHandle() const {
    return parent_ ? Handle<Group>(parent_) : Handle<Group>();
}

// A child is detached first so that its ownership is in hand, then its life ends, and buryLater()
// takes the object instead of it being destroyed here, since the caller may be one of its own
// listeners. An object without a parent only has its life ended; its storage stays with its owner.
void DisplayObject::removeSelf() {
    if (sink_) return;
    if (parent_) {
        std::unique_ptr<DisplayObject> owned = parent_->detach(this);
        endLife();
        if (owned) buryLater(std::move(owned));
    } else {
        endLife();
    }
}

void DisplayObject::endLife() {
    life_.end();
    if (auto* g = dynamic_cast<Group*>(this)) {
        // Descendants stay attached to the removed group, but their handles must turn empty now as
        // well.
        for (auto& c : g->children_) c->endLife();
    }
}

void DisplayObject::toFront() {
    if (!parent_) return;
    Group* p = parent_;
    auto owned = p->detach(this);
    if (owned) p->insertOwned(p->children_.size(), std::move(owned));
}

void DisplayObject::toBack() {
    if (!parent_) return;
    Group* p = parent_;
    auto owned = p->detach(this);
    if (owned) p->insertOwned(0, std::move(owned));
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
    if (touchListeners_.empty()) return false;
    // A listener may add listeners or remove the object: call copies.
    auto ls = touchListeners_;
    for (auto& l : ls) {
        if (l && l(e)) return true;
    }
    return false;
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
    if (tapListeners_.empty()) return false;
    auto ls = tapListeners_;
    for (auto& l : ls) {
        if (l && l(e)) return true;
    }
    return false;
}

double DisplayObject::effectiveAlpha() const {
    double a = 1;
    // Clamping comes before multiplying: a parent at 2 and a child at 0.5 give 0.5, not 1.
    for (const DisplayObject* o = this; o; o = o->parent_) a *= std::clamp(o->alpha, 0.0, 1.0);
    return a;
}

bool DisplayObject::effectivelyVisible() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->isVisible) return false;
    return true;
}

// Each level is judged on its own: isHitTestable excuses only the object that carries it, so a
// hit-testable child under a hidden, ordinary parent still takes no touches.
bool DisplayObject::canTakeTouches() const {
    if (sink_) return false;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        bool shown = o->isVisible && o->alpha > 0;
        if (!shown && !o->isHitTestable) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Button

bool Button::dispatchTouch(const TouchEvent& e) {
    switch (e.phase) {
        case TouchPhase::Began:
            tracking_ = true;
            pressed = true;
            break;
        case TouchPhase::Moved:
            // tracking_ stays set while the touch is outside, so sliding back in shows the pressed
            // state again.
            pressed = tracking_ && hitsPoint({e.x, e.y});
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            pressed = false;
            break;
    }
    // Taken before tracking_ is cleared below. An Ended without a Began reaches onEvent but not
    // onRelease, and so does a Cancelled.
    bool released = e.phase == TouchPhase::Ended && tracking_;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) tracking_ = false;
    // Copies: a handler may replace the handlers or remove the button.
    if (auto f = onEvent) f(e);
    if (released) {
        if (auto f = onRelease) f(e);
    }
    // This still uses the object after the handlers ran, so it must outlive a removeSelf() made in
    // them; removal therefore hands it to buryLater(). The listeners' result is ignored because a
    // button reports the touch as handled either way.
    DisplayObject::dispatchTouch(e);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Group

Group::~Group() {
    // Children go first, top down, while the group is still whole.
    while (!children_.empty()) children_.pop_back();
}

void Group::insertOwned(size_t index0, std::unique_ptr<DisplayObject> obj) {
    obj->parent_ = this;
    // An index past the end means append.
    index0 = std::min(index0, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index0), std::move(obj));
}

std::unique_ptr<DisplayObject> Group::detach(DisplayObject* obj) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == obj) {
            // Moved out before the erase, which would otherwise destroy the object with its slot.
            std::unique_ptr<DisplayObject> owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

Handle<Group> Group::newGroup() { return add<Group>(); }

Handle<ImageRect> Group::newImageRect(const std::string& path, Rect r) {
    auto h = add<ImageRect>(path, r.w, r.h);
    if (h) {
        // Objects start with a centre reference point; switching it makes r.x and r.y the top-left
        // corner.
        h->setReferencePointKeepXY(RefPoint::TopLeft);
        h->x = r.x;
        h->y = r.y;
    }
    return h;
}

Handle<RectObject> Group::newRect(Rect r, Color fill) {
    auto h = add<RectObject>(r.w, r.h);
    if (h) {
        h->setReferencePointKeepXY(RefPoint::TopLeft);
        h->x = r.x;
        h->y = r.y;
        h->fill = fill;
    }
    return h;
}

Handle<Text> Group::newText(const std::string& text, double left, double top, double boxW, double boxH,
                            const std::string& font, double size) {
    auto h = add<Text>();
    if (h) {
        h->text = text;
        h->font = font;
        h->fontSize = size;
        h->boxWidth = boxW;
        h->boxHeight = boxH;
        h->setReferencePointKeepXY(RefPoint::TopLeft);
        h->x = left;
        h->y = top;
    }
    return h;
}

Handle<Button> Group::newButton(const std::string& id, const std::string& defaultImage,
                                const std::string& overImage, Rect r) {
    auto h = add<Button>();
    if (h) {
        h->id = id;
        h->defaultImage = defaultImage;
        h->overImage = overImage;
        h->setSize(r.w, r.h);
        h->setReferencePointKeepXY(RefPoint::TopLeft);
        h->x = r.x;
        h->y = r.y;
    }
    return h;
}

void Group::insert(Handle<DisplayObject> obj) { insert(numChildren() + 1, obj); }

// The checks come before detach(), so a refused move leaves both groups as they were.
void Group::insert(int place, Handle<DisplayObject> obj) {
    DisplayObject* o = obj.get();
    if (!o || isSink() || o->isSink()) return;
    // The walk starts at this group and climbs to the root; meeting o on the way would mean a
    // group owning itself through its descendants.
    for (const DisplayObject* a = this; a; a = a->parent_) {
        if (a == o) {
            logError("a group cannot be inserted into itself or into one of its own children");
            return;
        }
    }
    // Ownership can only be taken from a group, through detach(); a root has no parent to take it
    // from.
    Group* from = o->parent_;
    if (!from) {
        logError("only an object that belongs to a group can be moved into another group");
        return;
    }
    auto owned = from->detach(o);
    if (!owned) return;
    // The place counts after the object has left its old spot: moving A to place 2 in A, B, C
    // leaves B, C and inserts at index 1, giving B, A, C. Places below 1 go to the bottom.
    size_t index0 = place < 1 ? 0 : static_cast<size_t>(place - 1);
    insertOwned(index0, std::move(owned));
}

Handle<DisplayObject> Group::child(int index1) const {
    if (index1 < 1 || index1 > numChildren()) return {};
    return Handle<DisplayObject>(children_[static_cast<size_t>(index1 - 1)].get());
}

int Group::indexOf(const DisplayObject* obj) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == obj) return static_cast<int>(i) + 1;
    return 0;
}

// With duplicate names the lowest in drawing order is returned.
Handle<DisplayObject> Group::findByName(const std::string& n) const {
    for (const auto& c : children_)
        if (c->name == n) return Handle<DisplayObject>(c.get());
    return {};
}

// Goes through removeSelf() instead of clearing the vector, so that lives end and the objects
// reach buryLater(). Taking the last child first avoids shifting the others.
void Group::removeAll() {
    while (!children_.empty()) children_.back()->removeSelf();
}

}  // namespace eng
