// The button lock of the glass shelf in view G: three buttons (circle, triangle, square) pressed
// in the right order of six open the shelf. A button gives as soon as it is touched; a wrong press
// starts the code over, and leaving the lock loses what was entered. Opening it makes the book, its
// key and the cigar butt useless: they leave the panel.
#include <array>
#include <vector>

#include "game/data/puzzleSolutions.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

namespace {

std::vector<int> shelfCode() {
    std::vector<int> code;
    for (puzzle::ShelfButton b : puzzle::kShelfButtonCode) code.push_back(static_cast<int>(b));
    return code;
}

}  // namespace

class main_g_shelf_key : public StageScene {
public:
    explicit main_g_shelf_key(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_g_shelf_key);
        images_ = {picture(pic::main_g_shelf_key_switch1), picture(pic::main_g_shelf_key_switch2),
                   picture(pic::main_g_shelf_key_switch3)};
        const std::array<Rect, 3> rects = {Rect{132, 120, 65, 70}, Rect{205, 120, 65, 70},
                                           Rect{275, 120, 65, 70}};
        const std::array<const char*, 3> names = {"buttonLeft", "buttonMiddle", "buttonRight"};
        for (size_t i = 0; i < buttons_.size(); ++i)
            buttons_[i] =
                spot(names[i], rects[i]).onTouch([this, i](const eng::TouchEvent& e) { onButton(i, e); });
        opened_ = picture(pic::main_g_key_open, 0);
        backArrow(to::main_g_shelf);
    }

    void refresh() override {
        for (auto& b : buttons_) b.enabled(f(Field::main_g_shelf_key) == 0);
    }

private:
    // A button stays pushed in while the finger is on it; the press counts as the touch begins.
    void onButton(size_t i, const eng::TouchEvent& e) {
        if (e.phase != eng::TouchPhase::Began) {
            show(images_[i]);
            return;
        }
        hide(images_[i]);
        playSE(snd().shelf_switch_sound, channel_);
        if (lock_.press(static_cast<int>(i))) open();
    }

    void open() {
        for (auto& b : buttons_) b.enabled(false);
        set(Field::main_g_shelf_key, 1);
        for (Item i : {Item::book, Item::book_key, Item::hamaki}) setItem(i, 0);
        play(cutScene()
                 .wait(600)
                 .sound(snd().shelf_key_open_sound, 6)
                 .fade(opened_, 1, 800)
                 .wait(1500)
                 .move(to::main_g_shelf));
    }

    std::array<eng::Handle<eng::ImageRect>, 3> images_;
    std::array<Spot, 3> buttons_;
    eng::Handle<eng::ImageRect> opened_;
    SequenceLock lock_{shelfCode()};
    RotatingChannel channel_{1, 5};
};

KORMATH_SCENE(main_g_shelf_key);

}  // namespace game
