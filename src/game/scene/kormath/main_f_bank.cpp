// The cabinet of view F. Its rusted hinge lets the door open only a crack, through which the desk
// key can be seen; oiled with the filled oiler the door opens fully onto the desk key, the valve
// handle and the match.
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"

namespace game {

class main_f_bank : public StageScene {
public:
    explicit main_f_bank(Shell& s) : StageScene(s, true) {}

protected:
    void build() override {
        cameFrom_ = previousScene();
        door_ = cameFrom_ == "main_f_bank_sukima" ? Door::Ajar : Door::Closed;
        background(door_ == Door::Ajar ? pic::main_f_bank_tyotto : pic::main_f_bank);
        keyInCrack_ = picture(pic::main_f_bank_tyotto_key, 0);
        keyInside_ = picture(pic::main_f_bank_open_key, 0);
        valve_ = picture(pic::main_f_bank_valve, 0);
        match_ = picture(pic::main_f_bank_match, 0);

        doorSpot_ = spot("door", {200, 140, 100, 100}).onTap([this] { touchClosedDoor(); });
        ajarSpot_ = spot("ajarDoor", {110, 40, 140, 260}).onTap([this] { touchAjarDoor(); });
        crack_ = spot("crack", {215, 220, 70, 70}).onTap(go(to::main_f_bank_sukima));
        hinge_ = spot("hinge", {85, 40, 70, 220}).use(Item::oiler, [this] { oilHinge(); }).otherwise([this] {
            showMessage("蝶番が錆びているようだ・・・", 145);
        });
        close_ = spot("close", {0, 40, 120, 260}).onTap([this] {
            playRotating(snd().bank_close_sound, closeChannel_);
            door_ = Door::Closed;
        });
        keySpot_ = spot("key", {210, 210, 80, 80});
        keySpot_.onTap([this] {
            // The key taken from the cabinet makes the wire needless: it leaves the panel as well.
            setItem(Item::harigane, 0);
            pickUp(Item::desk_key, keySpot_, keyInside_);
        });
        valveSpot_ = spot("valve", {170, 180, 65, 65});
        valveSpot_.onTap([this] { pickUp(Item::valve, valveSpot_, valve_); });
        matchSpot_ = spot("match", {150, 220, 65, 65});
        matchSpot_.onTap([this] { pickUp(Item::match, matchSpot_, match_); });
        backArrowDo([this] { move(cameFrom_ == "main_g" ? to::main_g : to::main_f); });
    }

    void refresh() override {
        backdrop(door_ == Door::Closed ? pic::main_f_bank
                 : door_ == Door::Ajar ? pic::main_f_bank_tyotto
                                       : pic::main_f_bank_open);
        const bool oiled = f(Field::bank_oil) == 1;
        const bool key = !taken(Item::desk_key);
        const bool open = door_ == Door::Open;
        doorSpot_.enabled(door_ == Door::Closed);
        ajarSpot_.enabled(door_ == Door::Ajar);
        show(keyInCrack_, door_ == Door::Ajar && key);
        crack_.enabled(door_ == Door::Ajar && key && !oiled);
        hinge_.enabled(!oiled && !open);
        close_.enabled(open);
        show(keyInside_, open && key);
        keySpot_.enabled(open && key);
        show(valve_, open && !taken(Item::valve));
        valveSpot_.enabled(open && !taken(Item::valve));
        show(match_, open && !taken(Item::match));
        matchSpot_.enabled(open && !taken(Item::match));
    }

private:
    enum class Door { Closed, Ajar, Open };

    void touchClosedDoor() {
        if (f(Field::bank_oil) == 1) return openFully();
        playRotating(snd().bank_tyotto_sound, ajarChannel_);
        door_ = Door::Ajar;
    }

    void touchAjarDoor() {
        if (f(Field::bank_oil) == 1) return openFully();
        playRotating(snd().bank_close_sound, closeChannel_);
        door_ = Door::Closed;
    }

    void openFully() {
        playRotating(snd().bank_open_sound, openChannel_);
        hideMessage();
        door_ = Door::Open;
    }

    // Only the oiler filled with oil frees the hinge; the door stays as it is until touched again.
    void oilHinge() {
        if (item(Item::oiler) != 3) return showMessage("蝶番が錆びているようだ・・・", 145);
        showMessage("油を差した", 197);
        playSE(snd().oil_sasu_sound, 16);
        set(Field::bank_oil, 1);
        setItem(Item::oiler, 0);
        hidePanel();
    }

    std::string cameFrom_;
    Door door_ = Door::Closed;
    eng::Handle<eng::ImageRect> keyInCrack_, keyInside_, valve_, match_;
    Spot doorSpot_, ajarSpot_, crack_, hinge_, close_, keySpot_, valveSpot_, matchSpot_;
    RotatingChannel ajarChannel_{1, 5}, closeChannel_{6, 10}, openChannel_{11, 15};
};

KORMATH_SCENE(main_f_bank);

}  // namespace game
