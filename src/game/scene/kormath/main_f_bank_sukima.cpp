// The crack of the cabinet door, held ajar: the desk key lies just out of reach of a hand, but the
// wire fishes it out.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_f_bank_sukima : public StageScene {
public:
    explicit main_f_bank_sukima(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        background(pic::main_f_bank_sukima);
        key_ = picture(pic::main_f_bank_sukima_key);
        keySpot_ = spot("key", {165, 100, 120, 120});
        keySpot_
            .use(Item::harigane,
                 [this] {
                     hideMessage();
                     setItem(Item::harigane, 0);  // the wire stays bent round the key
                     pickUp(Item::desk_key, keySpot_, key_);
                 })
            .otherwise([this] { showMessage("手が入らない・・・・", 185, 20, 0.5); });
        backArrow(to::main_f_bank);
    }

    void refresh() override {
        show(key_, !taken(Item::desk_key));
        keySpot_.enabled(!taken(Item::desk_key));
    }

private:
    eng::Handle<eng::ImageRect> key_;
    Spot keySpot_;
};

KORMATH_SCENE(main_f_bank_sukima);

}  // namespace game
