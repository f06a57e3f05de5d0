#include "game/getItemPanelGroup.h"

#include <cmath>
#include <set>

#include "game/data/itemCatalogue.h"
#include "game/pi/itemViewer.h"
#include "game/shell.h"

namespace game {

namespace {

constexpr double kButtonSize = 55;  // the toggle button
constexpr double kStripShownY = -48;
constexpr double kStripHiddenY = 10;

class Panel final : public ItemPanelHandler {
public:
    explicit Panel(Shell& s) : S(s) {}
    // The panel's listeners point back at it: its group goes with it. (The shell is being taken
    // down, so only the panel's own objects are touched.)
    ~Panel() override {
        viewer_.reset();
        if (group_) group_->removeSelf();
    }

    eng::Handle<eng::Group> newPanel(const Json& options, const PanelSkin& skin,
                                     const std::vector<ItemEntry>& items, bool debugMode, double speed,
                                     Record holding, const std::string& size) override;
    void view(Record holding) override;
    void hide() override;
    int getSelectItem() const override { return group_ ? selectItemNum_ : 0; }
    void deletePanel() override;
    bool exists() const override { return static_cast<bool>(group_); }
    bool isOpen() const override { return exists() && open_; }
    std::vector<int> held() const override {
        std::vector<int> out;
        for (const auto& b : buttons_)
            if (b.img && b.img->alpha > 0) out.push_back(b.num);
        return out;
    }

private:
    struct ItemButton {
        int num = 0;
        int hit = 0;  // taps since it was selected: 0 or 1
        eng::Handle<eng::ImageRect> img;
    };

    void slideTo(double y);
    void clearSelection();
    void closeViewer();
    void onToggle();
    void onItem(size_t index);
    void forget();

    Shell& S;
    eng::Handle<eng::Group> group_;
    eng::Handle<eng::Group> strip_;  // movingPanelGroup
    eng::Handle<eng::ImageRect> back_, frame_;
    std::vector<ItemButton> buttons_;
    eng::TweenHandle slide_;
    bool open_ = false;
    bool viewSound_ = true;
    int selectItemNum_ = 0;
    Record holding_;
    std::unique_ptr<ItemViewer> viewer_;
};

eng::Handle<eng::Group> Panel::newPanel(const Json& options, const PanelSkin& skin,
                                        const std::vector<ItemEntry>& items, bool debugMode, double speed,
                                        Record holding, const std::string& size) {
    (void)options;  // not read
    (void)speed;    // the slides use the tween default
    // A panel still present from an earlier game is replaced, not left beside the new one.
    if (group_) deletePanel();

    eng::Engine& E = S.E;
    holding_ = std::move(holding);
    open_ = false;
    viewSound_ = true;
    selectItemNum_ = 0;

    // 1. The panel group at the bottom-left corner, the toggle button and the hidden strip.
    group_ = E.stage().newGroup();
    group_->name = "itemPanel";
    group_->x = 0;
    group_->y = S.H;

    auto button =
        group_->newButton("itemButton", "img/panelButton_001_4848.png", "img/panelButton_001_over_4848.png",
                          {0, -kButtonSize, kButtonSize, kButtonSize});
    button->name = "itemButton";
    eng::Handle<eng::Button> bh = button;
    button->onEvent = [this, bh](const eng::TouchEvent& e) {
        if (e.phase != eng::TouchPhase::Ended || !bh) return;
        if (!bh->contentBounds().contains({e.x, e.y})) return;
        onToggle();
    };

    const double stripWidth = S.W - kButtonSize - (size == "big" ? 0 : 48);
    strip_ = group_->newGroup();
    strip_->name = "movingPanelGroup";
    strip_->x = kButtonSize;
    strip_->y = kStripHiddenY;

    back_ = strip_->newImageRect(skin.backImg, {0, 0, stripWidth + skin.w, 48});
    back_->name = "back";
    // Nothing under the strip reacts to a touch on its background.
    back_->addTouchListener([](const eng::TouchEvent&) { return true; });
    back_->addTapListener([](const eng::TapEvent&) { return true; });

    // 2. The item viewer named by piLink.
    viewer_.reset();
    if (const ViewerConstructor* make = findViewerModule(S.piLink)) {
        viewer_ = (*make)(S, items, debugMode, holding_);
    } else {
        E.warnOnce("item panel: no item viewer module named \"" + S.piLink + "\"; close-ups will not open");
    }

    // 3. The item buttons, in item-number order so that of two items in one slot the higher number
    // lies on top, then the frame above them.
    std::set<int> slots;
    for (const auto& e : items) slots.insert(e.frameNum);
    const int N = slots.empty() ? 1 : static_cast<int>(slots.size());
    const double p = std::floor(stripWidth / N);
    const double o = strip_->x - 48;
    buttons_.clear();
    buttons_.reserve(items.size());
    for (const auto& e : items) {
        auto img = strip_->add<eng::ImageRect>(e.img, 48, 48);
        img->x = p * e.frameNum + o - (p + o) / 2;
        img->y = 27;
        img->alpha = 0;
        img->name = "item" + std::to_string(e.num);
        const size_t index = buttons_.size();
        img->addTouchListener([this, index](const eng::TouchEvent& ev) {
            if (ev.phase == eng::TouchPhase::Ended) onItem(index);
            return true;
        });
        img->addTapListener([](const eng::TapEvent&) { return true; });
        buttons_.push_back({e.num, 0, img});
    }
    frame_ = strip_->add<eng::ImageRect>(skin.frameImg, 47.5, 47.5);
    frame_->setReferencePointKeepXY(eng::RefPoint::TopCenter);
    frame_->name = "frame";
    frame_->y = 3;
    clearSelection();

    // 4. The toggle button lies below the strip (created first); publish it.
    itemButton = button;
    return group_;
}

void Panel::slideTo(double y) {
    S.E.clock().cancel(slide_);
    eng::TweenProps to;
    to.y = y;
    eng::TweenOptions opt;  // the tween default duration
    opt.easing = eng::Easing::OutExpo;
    slide_ = S.E.clock().to(strip_, to, opt);
}

void Panel::clearSelection() {
    selectItemNum_ = 0;
    frame_->alpha = 0;
    frame_->x = -1000;
}

void Panel::closeViewer() {
    if (S.pickUpImgGroup) S.pickUpImgGroup->removeSelf();
    S.pickUpImgGroup.reset();
    S.pickUpItemNum = 0;
}

void Panel::view(Record holding) {
    if (!group_) return;
    if (!holding) holding = holding_;
    S.E.clock().cancel(slide_);
    open_ = true;
    clearSelection();
    for (auto& b : buttons_) {
        b.img->alpha = (holding && itemValue(*holding, b.num) != 0) ? 1 : 0;
        b.hit = 0;
    }
    slideTo(kStripShownY);
}

void Panel::hide() {
    if (!group_) return;
    S.E.clock().cancel(slide_);
    if (auto t = S.itemText) {
        S.E.clock().cancelTweensOf(t.get());
        t->alpha = 0;
    }
    open_ = false;
    clearSelection();
    closeViewer();
    for (auto& b : buttons_) b.hit = 0;
    slideTo(kStripHiddenY);
}

void Panel::deletePanel() {
    open_ = false;
    closeViewer();
    S.E.clock().cancel(slide_);
    if (group_) group_->removeSelf();
    forget();
}

void Panel::forget() {
    group_.reset();
    strip_.reset();
    back_.reset();
    frame_.reset();
    buttons_.clear();
    slide_.reset();
    selectItemNum_ = 0;
    viewer_.reset();
    itemButton.reset();
}

void Panel::onToggle() {
    if (!open_) {
        S.hideMessage(300);
        view(holding_);
        S.playSE(S.sounds.item_sound, 31);
    } else {
        hide();
        S.playSE(S.sounds.item_sound, 32);
    }
}

void Panel::onItem(size_t index) {
    if (index >= buttons_.size()) return;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (i != index) buttons_[i].hit = 0;
    ItemButton& b = buttons_[index];
    if (b.hit == 0) {
        // First tap: select.
        S.playSE(S.sounds.item_select_sound, 29);
        selectItemNum_ = b.num;
        frame_->x = b.img->x;
        frame_->alpha = 1;
        viewSound_ = true;
        b.hit = 1;
        return;
    }
    // Second (or later) tap on the selected item: its close-up.
    S.hideMessage(150);
    if (viewSound_ || !S.pickUpImgGroup) {
        viewSound_ = false;
        S.playSE(S.sounds.menu_sound, 29);
    }
    if (auto t = S.itemText) {
        S.E.clock().cancelTweensOf(t.get());
        t->alpha = 0;
    }
    const int num = b.num;  // the viewer may refresh the panel
    if (viewer_ && num >= 0 && static_cast<size_t>(num) < viewer_->viewItem.size() && viewer_->viewItem[num])
        viewer_->viewItem[num]();
}

}  // namespace

std::unique_ptr<ItemPanelHandler> getItemPanelGroup(Shell& shell) { return std::make_unique<Panel>(shell); }

}  // namespace game
