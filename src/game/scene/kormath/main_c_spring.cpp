// The spring of view C. While the water flows the empty small bottle is filled here and the wall
// above can be looked at; once the valve has shut the water off, a ladder leads down into the dry
// spring.
#include "game/data/itemCatalogue.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"
#include "game/standAloneItem.h"

namespace game {

class main_c_spring : public StageScene {
public:
    explicit main_c_spring(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        dry_ = f(Field::valve) == 1;
        background(dry_ ? pic::main_c_spring_nozoku : pic::main_c_spring);
        cart_ = picture(pic::main_c_spring_nidai_move);

        water_ = spot("water", {55, 30, 350, 190}).use(Item::kobin, [this] { fillBottle(); });
        ladder_ = spot("ladder", {185, 30, 150, 180}).onTap(go(to::main_c_hasigo_ue));
        wall_ = spot("wall", {115, 0, 100, 60}).onTap(go(to::main_c_wall));
        backArrow(to::main_c);
    }

    void refresh() override {
        show(cart_, !dry_ && f(Field::main_d_syarin) == 2);
        water_.enabled(!dry_);
        ladder_.enabled(dry_);
        wall_.enabled(!dry_);
    }

private:
    // The spring fills the empty bottle once; no pick-up sound, the water's own.
    void fillBottle() {
        if (taken(Item::kobin_water)) {
            showMessage("もう水を汲む必要は無さそうだ", 145, 20, 0.5);
            return;
        }
        playSE(snd().water_kumu_sound, 1);
        const ItemEntry& filled = catalogueEntry(Item::kobin_water);
        standAloneItem(S, filled.closeUp, filled.w, filled.h);
        set(pickUpFlag(Item::kobin_water), 1);
        trade(Item::kobin, Item::kobin_water);
    }

    bool dry_ = false;
    eng::Handle<eng::ImageRect> cart_;
    Spot water_, ladder_, wall_;
};

KORMATH_SCENE(main_c_spring);

}  // namespace game
