#pragma once
// The display list: groups own their children; insertion order is drawing order. This header also
// brings in geometry.h, text_layout.h and graveyard.h; the code lives in display.cpp (lives, listeners,
// buttons, groups), geometry.cpp, text_layout.cpp, sprite.cpp and graveyard.cpp.
//
// Coordinates are content points (the content area is 480 x 320). An object's (x, y) is the place of
// its reference point in its parent's coordinates; width/height are its unscaled logical size.
// Display objects are pure data: the renderer of the active backend draws them, textures and fonts
// are resolved there by path.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/graveyard.h"
#include "engine/handle.h"
#include "engine/text_layout.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* toString(TouchPhase p);

class DisplayObject;
class Group;

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // content coordinates
    double xStart = 0, yStart = 0;  // where the touch began
    double time = 0;                // game time, ms
    Handle<DisplayObject> target;   // the object whose listener is being called
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;  // 2 when it follows another tap within 300 ms and 20 points
    double time = 0;
    Handle<DisplayObject> target;
};

// A listener returns true when it handled the event; that stops the event from going further down.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject {
public:
    DisplayObject() = default;
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Properties (plain fields, as a scripting platform would expose them).
    double x = 0, y = 0;
    double alpha = 1;
    bool isVisible = true;
    double rotation = 0;  // degrees, clockwise, about the reference point
    double xScale = 1, yScale = 1;
    // When true the object takes touches even while invisible or at alpha 0.
    bool isHitTestable = false;
    std::string name;  // free label ("top", "bgmButton", ...), used by dumps and lookups
    std::string type;  // free tag ("sceneMes", ...)

    double width() const { return width_; }
    double height() const { return height_; }
    virtual void setSize(double w, double h) {
        width_ = w;
        height_ = h;
    }
    RefPoint refPoint() const { return ref_; }
    // Changes the reference point and keeps the object where it is on screen.
    void setReferencePoint(RefPoint r);
    // Changes the reference point without moving (x, y).
    void setReferencePointKeepXY(RefPoint r) { ref_ = r; }

    Group* parent() const { return parent_; }
    Handle<Group> parentHandle() const;

    // Detaches the object from its parent and ends its life: every handle to it (and to its
    // descendants) turns empty at once; tweens on it end quietly. Safe inside its own listener.
    void removeSelf();
    // Brings the object to the top of its parent's drawing order.
    void toFront();
    void toBack();

    // The sink of an empty handle keeps no listeners (they would never run, only pile up).
    void addTouchListener(TouchListener l) {
        if (!sink_) touchListeners_.push_back(std::move(l));
    }
    void addTapListener(TapListener l) {
        if (!sink_) tapListeners_.push_back(std::move(l));
    }
    void clearListeners() {
        touchListeners_.clear();
        tapListeners_.clear();
    }
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    bool hasTapListeners() const { return !tapListeners_.empty(); }
    // Calls the listeners in the order added; true when one of them handled the event.
    virtual bool dispatchTouch(const TouchEvent& e);
    virtual bool dispatchTap(const TapEvent& e);

    // Geometry.
    // Bounds of the object itself in its parent's coordinates (scale applied, rotation ignored).
    Rect localBounds() const;
    // Bounds in content coordinates (all ancestors applied; rotation ignored except for 90-degree
    // turns). Groups: the union of their visible children's bounds.
    virtual Rect contentBounds() const;
    // Alpha times the alpha of every ancestor.
    double effectiveAlpha() const;
    // Visible along the whole chain of ancestors up to a root.
    bool effectivelyVisible() const;
    // True when this object (or its chain) can take a touch now: visible with alpha > 0, or
    // hit-testable.
    bool canTakeTouches() const;
    // Content point -> local point of this object (inverse of the transform chain).
    Point contentToLocal(Point p) const;
    Point localToContent(Point p) const;

    const LifeToken& lifeToken() const { return life_; }
    Handle<DisplayObject> handle() { return Handle<DisplayObject>(this); }
    bool isSink() const { return sink_; }
    void markSink() { sink_ = true; }
    // What kind of object, for dumps: "image", "rect", "text", "button", "sprite", "group", "web".
    virtual const char* kind() const { return "object"; }
    // The size that placement, bounds and hit tests use (labels without a box measure their text).
    virtual Point boxSize() const { return {width_, height_}; }
    // True when the content point lies on the object itself (not on its children).
    virtual bool hitsPoint(Point contentPoint) const;

protected:
    // Offset of the top-left corner from the reference point, in local unscaled units.
    Point anchorOffset() const;
    // A vector in local units turned into the parent's units (scale, then rotation).
    Point toParentVector(Point v) const;
    double width_ = 0, height_ = 0;

private:
    friend class Group;
    void endLife();  // recursive for groups

    RefPoint ref_ = RefPoint::Center;
    Group* parent_ = nullptr;
    LifeToken life_;
    bool sink_ = false;
    std::vector<TouchListener> touchListeners_;
    std::vector<TapListener> tapListeners_;
};

// Image rectangle: a picture file shown at a given logical size. The renderer picks "name@2x.ext"
// when the display scale is 1.8 or more and that file exists; a missing file draws a visible
// placeholder (magenta cross) and warns once per path.
class ImageRect : public DisplayObject {
public:
    ImageRect() = default;
    ImageRect(std::string path, double w, double h) : path(std::move(path)) { setSize(w, h); }
    std::string path;
    const char* kind() const override { return "image"; }
};

// Filled rectangle.
class RectObject : public DisplayObject {
public:
    RectObject() = default;
    RectObject(double w, double h) { setSize(w, h); }
    Color fill{1, 1, 1, 1};
    std::optional<Color> stroke;
    double strokeWidth = 0;
    const char* kind() const override { return "rect"; }
};

enum class TextAlign { Left, Center, Right };

// Text label. With a box (w, h > 0) lines wrap at the box width; "\n" always breaks a line.
// Fonts: "" or "system" means the system font (Noto Sans CJK found through fontconfig); "bold" its
// bold face.
class Text : public DisplayObject {
public:
    Text() = default;
    std::string text;
    std::string font;
    double fontSize = 16;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    // Box size; 0 means "as wide/high as the text".
    double boxWidth = 0, boxHeight = 0;
    const char* kind() const override { return "text"; }
    // When the label has no box, its size comes from measuring the text (the engine installs the
    // measuring function; without one an estimate of fontSize per character is used).
    Point boxSize() const override;
    double measuredWidth() const;
    double measuredHeight() const;
    double lineHeight() const { return fontSize * 1.25; }
    // The lines as drawn (wrapped at the box width, broken at "\n").
    const std::vector<std::string>& lines() const;

private:
    // Layout is asked for often (hit tests, dumps, drawing); it is redone only when something that
    // shapes it changes.
    struct LayoutCache {
        std::string text, font;
        double size = -1, boxWidth = -1;
        uint64_t measureGen = 0;
        std::vector<std::string> lines;
        double width = 0;
    };
    const LayoutCache& layout() const;
    mutable LayoutCache cache_;
};

enum class ButtonPhase { Press, Moved, Release, Cancelled };

// Button: a default and a pressed picture over a rectangle, with an id. It takes touch focus when a
// touch begins on it, shows the pressed picture while the touch stays inside, and reports every
// phase as handled. `onEvent` sees the raw touch (phase began/moved/ended/cancelled); `onRelease`
// runs when a touch that began on it ends (wherever it ends).
class Button : public DisplayObject {
public:
    Button() = default;
    std::string id;
    std::string defaultImage;
    std::string overImage;
    bool pressed = false;  // the pressed picture is showing
    std::function<void(const TouchEvent&)> onEvent;
    std::function<void(const TouchEvent&)> onRelease;
    const char* kind() const override { return "button"; }
    bool dispatchTouch(const TouchEvent& e) override;

private:
    bool tracking_ = false;  // a touch began on it and has not ended yet
};

// Sprite sheets and sprites.
struct SpriteFrame {
    double x = 0, y = 0, w = 0, h = 0;  // in sheet pixels
};
struct SpriteSheet {
    std::string path;  // the sheet image (the renderer applies @2x with its own frame table)
    std::vector<SpriteFrame> frames;
    std::vector<SpriteFrame> frames2x;       // frame table for the "@2x" sheet; empty = frames * 2
    double sheetWidth = 0, sheetHeight = 0;  // logical size of the 1x sheet
};
enum class SpriteLoop { Forward, BounceOnce, Loop };
struct SpriteSequence {
    std::string name;
    int start = 1;  // first frame, 1-based
    int count = 1;
    double time = 0;  // ms for the whole sequence
    SpriteLoop loop = SpriteLoop::Forward;
};
class Sprite : public DisplayObject {
public:
    Sprite() = default;
    std::shared_ptr<const SpriteSheet> sheet;
    std::vector<SpriteSequence> sequences;
    // Current state.
    std::string sequence;
    int frame = 1;  // 1-based index into the sheet's frames
    bool playing = false;
    double elapsed = 0;
    // Called once when a non-looping sequence has played to its end ("ended").
    std::function<void(const std::string& sequence)> onEnd;
    // The frame table entry shown now (nullptr without a sheet or with a frame out of range).
    const SpriteFrame* currentFrame() const;
    const SpriteSequence* findSequence(const std::string& name) const;
    void setSequence(const std::string& name);
    void play();
    void pause() { playing = false; }
    // Advances the animation by dt ms (the engine calls it every frame).
    void advance(double dt);
    const char* kind() const override { return "sprite"; }
};

class Group : public DisplayObject {
public:
    Group() { setReferencePointKeepXY(RefPoint::TopLeft); }
    ~Group() override;
    const char* kind() const override { return "group"; }

    // Creates an object as the topmost child. Images, rects, buttons and sprites are placed by their
    // centre at (x, y) = (0, 0) unless the caller sets otherwise; use the helpers below for
    // rectangles given as left, top, width, height.
    template <class T, class... Args>
    Handle<T> add(Args&&... args) {
        if (isSink()) return {};  // an empty handle's group takes nothing
        auto obj = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = obj.get();
        insertOwned(children_.size(), std::move(obj));
        return Handle<T>(raw);
    }
    Handle<Group> newGroup();
    // Image at left/top with size, reference point top-left.
    Handle<ImageRect> newImageRect(const std::string& path, Rect r);
    Handle<RectObject> newRect(Rect r, Color fill);
    Handle<Text> newText(const std::string& text, double left, double top, double boxW, double boxH,
                         const std::string& font, double size);
    Handle<Button> newButton(const std::string& id, const std::string& defaultImage,
                             const std::string& overImage, Rect r);

    // Moves an existing object (from wherever it is) into this group at the top, or at a 1-based
    // place (1 = bottom). Its life continues; handles stay valid.
    void insert(Handle<DisplayObject> obj);
    void insert(int place, Handle<DisplayObject> obj);

    int numChildren() const { return static_cast<int>(children_.size()); }
    // 1-based, as the scripting platforms count; empty handle when out of range.
    Handle<DisplayObject> child(int index1) const;
    int indexOf(const DisplayObject* obj) const;                      // 1-based, 0 when not a child
    Handle<DisplayObject> findByName(const std::string& name) const;  // direct children only
    const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }

    // Removes every child (their lives end).
    void removeAll();

    Rect contentBounds() const override;
    bool hitsPoint(Point) const override { return false; }  // only its children are hit
    Handle<Group> groupHandle() { return Handle<Group>(this); }

private:
    friend class DisplayObject;
    void insertOwned(size_t index0, std::unique_ptr<DisplayObject> obj);
    std::unique_ptr<DisplayObject> detach(DisplayObject* obj);
    std::vector<std::unique_ptr<DisplayObject>> children_;
};

}  // namespace eng
