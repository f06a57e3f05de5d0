#pragma once
// What every close-up of the item viewer is made of: the frame, pictures, tap zones, the item
// description line, holding values and the panel's selection.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/data/itemCatalogue.h"
#include "game/data/names.h"
#include "game/picture.h"
#include "game/pictures.h"
#include "game/record.h"
#include "game/sounds.h"

namespace game {
struct Shell;
}

namespace game::pi {

// Fixed layout of a close-up: its centre, and the default tap zone centred on it.
constexpr double kCentreX = 240, kCentreY = 140;
inline const eng::Rect kDefaultZone{140, 40, 200, 200};

// Shared by the viewer and every close-up it builds; close-ups and their timers keep it alive, so a
// timer that fires after the panel is gone still finds it.
struct Kit : std::enable_shared_from_this<Kit> {
    Kit(Shell& s, bool debug, Record h) : S(s), debugMode(debug), holding(std::move(h)) {}
    Shell& S;
    bool debugMode;
    Record holding;
    eng::Handle<eng::Group> current;  // the last close-up opened (empty once it is removed)

    // Opens item n's close-up (removing the one that is open).
    void open(int n);
    void open(Item i) { open(number(i)); }
    // Closes the open close-up; with the button sound when the player closed it.
    void close(bool withSound);

    int value(Item i) const;  // holding value
    void set(Item i, int v);
    bool selected(Item i) const;  // the panel's selection is item i
    int shelfKey() const;         // the record's `shelf_key`, through view A
    void refreshPanel();          // `view` of the panel with the holding values
    const SoundBank& snd() const;
    void play(eng::SoundId s, int channel);
    void block();
    void release();
    eng::TimerHandle after(double ms, std::function<void()> fn);
    // Linear fade of the object's alpha.
    void fade(eng::Handle<eng::DisplayObject> obj, double alpha, double ms);
    // The pick-up close-up of an item over everything (the key taken out of the oiler).
    void openPickUp(Item i);

    // The description line under the close-up.
    void describe(const std::string& text, double x);        // fades in to 0.6 in 250 ms
    void describeAtOnce(const std::string& text, double x);  // 0.6 at once
    void fadeDescriptionOut();                               // to 0 in 300 ms
};

// One open close-up, as its item's part sees it. Cheap to copy; lambdas capture it by value.
struct CloseUp {
    std::shared_ptr<Kit> kit;
    int n = 0;
    eng::Handle<eng::Group> g;
    eng::Handle<eng::ImageRect> img;
    eng::Handle<eng::Button> removeButton;

    Item item() const { return static_cast<Item>(n); }
    // Pictures of the content description at their size, placed by their centre or by their
    // top-left corner; hidden ones at alpha 0.
    eng::Handle<eng::ImageRect> picture(const Picture& p, double cx, double cy, bool shown = false) const;
    eng::Handle<eng::ImageRect> pictureTL(const Picture& p, double left, double top,
                                          bool shown = false) const;
    // A named tap zone: transparent (translucent red in debug mode), active at alpha 1, inactive at 0.
    eng::Handle<eng::RectObject> zone(const std::string& name, eng::Rect r, bool active,
                                      std::function<void()> onTap) const;
    // True while this close-up is still the open one.
    bool isOpen() const;
    // Transform step: set the holding values, play the sound, refresh the panel, open the result.
    void transform(std::initializer_list<std::pair<Item, int>> values, Item result, eng::SoundId sound,
                   int channel) const;
};

inline void show(eng::Handle<eng::DisplayObject> o) { o->alpha = 1; }
inline void hide(eng::Handle<eng::DisplayObject> o) { o->alpha = 0; }
inline bool shown(eng::Handle<eng::DisplayObject> o) { return o && o->alpha > 0; }

// The parts of the interactive and combining close-ups.
void buildOiler(const CloseUp& c);
void buildBook(const CloseUp& c);
void buildOilCan(const CloseUp& c);
// Items 4, 11 (folded), 15, 16, 24, 25, 26, 29, 30, 31, 32.
void buildCombination(const CloseUp& c);

}  // namespace game::pi
