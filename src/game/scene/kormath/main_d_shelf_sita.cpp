// Under the shelf of view D: the book with a lock lies here, and the mirror shard held under the
// shelf shows what is written on its underside.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_d_shelf_sita : public StageScene {
public:
    explicit main_d_shelf_sita(Shell& s) : StageScene(s) {}

protected:
    void build() override {
        background(pic::main_d_shelf_sita);
        bookPicture_ = picture(pic::main_d_shelf_sita_book);
        mirrorPicture_ = picture(pic::main_d_mirror, 0);

        spot("mirror", {60, 95, 330, 150}).use(Item::mirror, [this] { mirrorHeld_ = true; });
        // The book lies over the same place: while it is there, a tap takes it.
        book_ = spot("book", {60, 95, 330, 150});
        book_.onTap([this] { pickUp(Item::book, book_, bookPicture_); });
        backArrow(to::main_d_shelf);
    }

    void refresh() override {
        show(bookPicture_, !taken(Item::book));
        show(mirrorPicture_, mirrorHeld_);
        book_.enabled(!taken(Item::book));
    }

private:
    eng::Handle<eng::ImageRect> bookPicture_, mirrorPicture_;
    Spot book_;
    bool mirrorHeld_ = false;  // the shard's picture stays until the scene is left
};

KORMATH_SCENE(main_d_shelf_sita);

}  // namespace game
