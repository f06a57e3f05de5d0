#pragma once
// The far end of the spring passage, as the entrance, the passage and the far-end close-up draw it:
// the small box behind the fence, and the lidded bottle that floats in from view E's spring, with
// the box inside it or apart, its lid on or off.
#include "game/data/names.h"
#include "game/record.h"

namespace game {

enum class FarEnd {
    Taken,        // the bottle with the box inside has been taken out in view E
    BoxOnly,      // no bottle has come through yet
    ApartLidOn,   // the bottle and the box apart, the lid on the bottle
    ApartLidOff,  // the same, the lid off
    InLidOn,      // the box inside the bottle, the lid on
    InLidOff,     // the same, the lid off
};

inline FarEnd farEnd(const Json& rec) {
    auto f = [&rec](Field k) { return field(rec, std::string(fieldName(k))); };
    if (f(Field::item_kobin_huta_box) == 1) return FarEnd::Taken;
    if (f(Field::main_e_spring_kobin) != 1) return FarEnd::BoxOnly;
    const bool lidOff = f(Field::kobin_huta_tyakudatu) == 1;
    if (f(Field::kobin_in) != 1) return lidOff ? FarEnd::ApartLidOff : FarEnd::ApartLidOn;
    return lidOff ? FarEnd::InLidOff : FarEnd::InLidOn;
}

// The bottle floats at the far end (with or without the box inside).
inline bool bottleThere(FarEnd s) { return s != FarEnd::Taken && s != FarEnd::BoxOnly; }
// The box lies apart from the bottle, behind the fence.
inline bool boxApart(FarEnd s) {
    return s == FarEnd::BoxOnly || s == FarEnd::ApartLidOn || s == FarEnd::ApartLidOff;
}
inline bool boxInBottle(FarEnd s) { return s == FarEnd::InLidOn || s == FarEnd::InLidOff; }

}  // namespace game
