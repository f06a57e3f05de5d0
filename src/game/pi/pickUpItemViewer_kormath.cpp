// The item viewer of this stage: the frame every close-up shares, plain items, items with a
// description, and the dispatch to the interactive and combining close-ups.
#include <map>

#include "game/getItemPanelGroup.h"
#include "game/pi/itemViewer.h"
#include "game/pi/viewerKit.h"
#include "game/shell.h"
#include "game/standAloneItem.h"

namespace game {

namespace pi {

int Kit::value(Item i) const { return holding ? itemValue(*holding, number(i)) : 0; }
void Kit::set(Item i, int v) {
    if (holding) setItemValue(*holding, number(i), v);
}
bool Kit::selected(Item i) const {
    return S.itemPanelHandler && S.itemPanelHandler->getSelectItem() == number(i);
}
int Kit::shelfKey() const { return S.getData_shelf_key ? S.getData_shelf_key() : 0; }
void Kit::refreshPanel() {
    if (S.itemPanelHandler && S.itemPanelHandler->exists()) S.itemPanelHandler->view(holding);
}
const SoundBank& Kit::snd() const { return S.sounds; }
void Kit::play(eng::SoundId s, int channel) { S.playSE(s, channel); }
void Kit::block() { S.blockTouches(); }
void Kit::release() { S.releaseTouches(); }
eng::TimerHandle Kit::after(double ms, std::function<void()> fn) {
    // A close-up's timer may outlive the close-up, the panel and even the shell; it then does nothing.
    return S.E.clock().after(ms, S.guard(std::move(fn)));
}
void Kit::fade(eng::Handle<eng::DisplayObject> obj, double alpha, double ms) {
    if (!obj) return;
    eng::TweenProps to;
    to.alpha = alpha;
    eng::TweenOptions opt;
    opt.time = ms;
    S.E.clock().to(obj, to, opt);
}
void Kit::openPickUp(Item i) {
    const ItemEntry& e = catalogueEntry(i);
    standAloneItem(S, e.closeUp, e.w, e.h);
}

namespace {

// Text, place and type of the description line, which comes to the front of the whole display
// (close-up included); any fade it had running stops where it is.
void placeDescription(Shell& S, const std::string& text, double x) {
    auto t = S.itemText;
    S.E.clock().cancelTweensOf(t.get());
    t->text = text;
    t->setReferencePointKeepXY(eng::RefPoint::TopLeft);
    t->x = x;
    t->y = 225;
    t->type = "sceneMes";
    S.E.stage().insert(eng::Handle<eng::DisplayObject>(t));
}

}  // namespace

void Kit::describe(const std::string& text, double x) {
    if (!S.itemText) return;
    placeDescription(S, text, x);
    // From wherever the line stands: tapping the same zone again leaves a shown line shown.
    fade(S.itemText, 0.6, 250);
}

void Kit::describeAtOnce(const std::string& text, double x) {
    if (!S.itemText) return;
    placeDescription(S, text, x);
    S.itemText->alpha = 0.6;
}

void Kit::fadeDescriptionOut() {
    auto t = S.itemText;
    if (!t) return;
    S.E.clock().cancelTweensOf(t.get());
    fade(t, 0, 300);
}

void Kit::close(bool withSound) {
    if (withSound) play(snd().button_sound, 29);
    if (S.pickUpImgGroup) S.pickUpImgGroup->removeSelf();
    S.pickUpImgGroup.reset();
    S.pickUpItemNum = 0;
    if (auto t = S.itemText) {
        S.E.clock().cancelTweensOf(t.get());
        t->alpha = 0;
    }
}

eng::Handle<eng::ImageRect> CloseUp::picture(const Picture& pic, double cx, double cy, bool isShown) const {
    auto p = g->add<eng::ImageRect>(pic.path, pic.w, pic.h);
    p->x = cx;
    p->y = cy;
    p->name = pictureName(pic);
    p->alpha = isShown ? 1 : 0;
    return p;
}

eng::Handle<eng::ImageRect> CloseUp::pictureTL(const Picture& pic, double left, double top,
                                               bool isShown) const {
    return picture(pic, left + pic.w / 2, top + pic.h / 2, isShown);
}

eng::Handle<eng::RectObject> CloseUp::zone(const std::string& name, eng::Rect r, bool active,
                                           std::function<void()> onTap) const {
    eng::Color fill = kit->debugMode ? eng::Color{1, 0, 0, 125 / 255.0} : eng::Color{0, 0, 0, 0};
    auto z = g->newRect(r, fill);
    z->name = name;
    z->alpha = active ? 1 : 0;
    z->addTapListener([onTap = std::move(onTap)](const eng::TapEvent&) {
        if (onTap) onTap();
        return true;
    });
    return z;
}

bool CloseUp::isOpen() const { return g && kit->S.pickUpImgGroup == g; }

void CloseUp::transform(std::initializer_list<std::pair<Item, int>> values, Item result, eng::SoundId sound,
                        int channel) const {
    for (auto [item, v] : values) kit->set(item, v);
    kit->play(sound, channel);
    kit->refreshPanel();
    kit->open(result);
}

namespace {

// Items whose close-up only shows the image (and the memo once unfolded).
void buildDescription(const CloseUp& c) {
    const ItemEntry& e = catalogueEntry(c.n);
    c.zone("describe", kDefaultZone, true,
           [c, text = e.description, x = e.descriptionX] { c.kit->describe(text, x); });
}

}  // namespace

void Kit::open(int n) {
    const ItemEntry& e = catalogueEntry(n);
    if (e.num == 0) return;

    // The frame: only one close-up at a time, and whatever the last one held is gone.
    if (S.pickUpImgGroup) S.pickUpImgGroup->removeSelf();
    S.pickUpImgGroup.reset();

    CloseUp c;
    c.kit = shared_from_this();
    c.n = n;
    c.g = S.E.stage().newGroup();
    c.g->name = "pickUpImgGroup";
    S.pickUpImgGroup = c.g;
    current = c.g;
    S.pickUpItemNum = n;

    // The dimmed view around the close-up; the strip and most of the panel button stay free.
    auto screen = c.g->newRect({0, 0, 480, 272}, {50 / 255.0, 50 / 255.0, 50 / 255.0, 50 / 255.0});
    screen->name = "screen";
    std::weak_ptr<Kit> wk = c.kit;
    screen->addTouchListener([wk](const eng::TouchEvent& ev) {
        if (ev.phase == eng::TouchPhase::Ended)
            if (auto k = wk.lock()) k->close(true);
        return true;
    });
    screen->addTapListener([](const eng::TapEvent&) { return true; });

    auto back = c.g->add<eng::ImageRect>("img/back_002.png", 350, 233);
    back->x = kCentreX;
    back->y = kCentreY;
    back->name = "back";
    back->addTouchListener([](const eng::TouchEvent&) { return true; });
    back->addTapListener([](const eng::TapEvent&) { return true; });

    c.img = c.g->add<eng::ImageRect>(closeUpImage(n, value(c.item())), e.w, e.h);
    c.img->x = kCentreX;
    c.img->y = kCentreY;
    c.img->name = "img";

    c.removeButton = c.g->newButton("removeButton", "img/remove_002_4848.png", "img/remove_002_over_4848.png",
                                    {360, 24, 48, 48});
    c.removeButton->alpha = 0.6;
    c.removeButton->name = "removeButton";
    eng::Handle<eng::Button> rb = c.removeButton;
    c.removeButton->onEvent = [wk, rb](const eng::TouchEvent& ev) {
        if (ev.phase != eng::TouchPhase::Ended || !rb) return;
        if (!rb->contentBounds().contains({ev.x, ev.y})) return;
        if (auto k = wk.lock()) k->close(true);
    };

    switch (c.item()) {
        case Item::oiler:
            buildOiler(c);
            break;
        case Item::book:
            buildBook(c);
            break;
        case Item::oil_can:
            buildOilCan(c);
            break;
        case Item::memo:
            if (value(Item::memo) == 1) buildCombination(c);
            break;
        default:
            if (e.viewer == ViewerKind::Text)
                buildDescription(c);
            else if (e.viewer == ViewerKind::Combination)
                buildCombination(c);
            break;
    }
}

}  // namespace pi

namespace {

class KormathViewer final : public ItemViewer {
public:
    explicit KormathViewer(std::shared_ptr<pi::Kit> kit) : kit_(std::move(kit)) {
        viewItem.resize(kItemCount + 1);
        viewItem[0] = [] {};
        for (int n = 1; n <= kItemCount; ++n) viewItem[n] = [k = kit_, n] { k->open(n); };
    }
    // A close-up this viewer opened does not outlive it: its zones would act for a panel that is gone.
    ~KormathViewer() override {
        if (kit_->current) kit_->current->removeSelf();
    }

private:
    std::shared_ptr<pi::Kit> kit_;
};

}  // namespace

std::unique_ptr<ItemViewer> pickUpItemViewer_kormath(Shell& shell, const std::vector<ItemEntry>& items,
                                                     bool debugMode, Record holding) {
    (void)items;  // the close-ups come from the catalogue; the table is only read for its debug flag
    // Loading the module forgets any close-up left open.
    if (shell.pickUpImgGroup) shell.pickUpImgGroup->removeSelf();
    shell.pickUpImgGroup.reset();
    shell.pickUpItemNum = 0;
    return std::make_unique<KormathViewer>(std::make_shared<pi::Kit>(shell, debugMode, std::move(holding)));
}

const ViewerConstructor* findViewerModule(const std::string& name) {
    static const std::map<std::string, ViewerConstructor> modules = {
        {"pickUpItemViewer_kormath", &pickUpItemViewer_kormath},
    };
    auto it = modules.find(name);
    return it == modules.end() ? nullptr : &it->second;
}

}  // namespace game
