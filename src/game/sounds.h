/*
 * Gives every sound its own typed slot and pairs the slots with a table that can be walked. Code
 * that plays one sound reads a member of SoundBank directly, as the menu does with button_sound,
 * while code that handles all sounds can go through kSoundTable and reach each slot by its pointer
 * to member. The two lists must stay in step: a new sound needs a member, a table entry and a
 * larger array size.
 */
#pragma once
// The sound bank: 82 sounds loaded once at start-up, each under its own name.
#include <array>
#include <string_view>

#include "engine/audio.h"

namespace game {

// One handle per sound, 82 members to match the 82 table entries. For an entry whose `member` is
// &SoundBank::key_sound, bank.*entry.member is bank.key_sound.
struct SoundBank {
    eng::SoundId bgmID;
    eng::SoundId korogiSound;
    eng::SoundId key_sound;
    eng::SoundId key2_sound;
    eng::SoundId hikidasi_open_sound;
    eng::SoundId hikidasi_close_sound;
    eng::SoundId open_tyotto_sound;
    eng::SoundId hikidasi_open2_sound;
    eng::SoundId hikidasi_close2_sound;
    eng::SoundId woodbox_open_sound;
    eng::SoundId woodbox_close_sound;
    eng::SoundId bank_tyotto_sound;
    eng::SoundId bank_close_sound;
    eng::SoundId bank_open_sound;
    eng::SoundId metalbox_open_sound;
    eng::SoundId metalbox_close_sound;
    eng::SoundId metalbox_key_open_sound;
    eng::SoundId densyoku_open_sound;
    eng::SoundId densyoku_close_sound;
    eng::SoundId door_tyotto_sound;
    eng::SoundId door_close_sound;
    eng::SoundId door_open_sound;
    eng::SoundId shelf_tyotto_sound;
    eng::SoundId shelf_key_open_sound;
    eng::SoundId lastbox_open_sound;
    eng::SoundId lastbox_close_sound;
    eng::SoundId door_open2_sound;
    eng::SoundId door_open3_sound;
    eng::SoundId woodbox_switch_sound;
    eng::SoundId metalbox_switch_sound;
    eng::SoundId lump_switch1_sound;
    eng::SoundId lump_switch2_sound;
    eng::SoundId shelf_switch_sound;
    eng::SoundId water_kumu_sound;
    eng::SoundId water_tubo_sound;
    eng::SoundId water_sound;
    eng::SoundId water_kobin_sound;
    eng::SoundId book_open_close_sound;
    eng::SoundId book_page_sound;
    eng::SoundId chain_sound;
    eng::SoundId driver_put_sound;
    eng::SoundId harigane_sound;
    eng::SoundId fire_sound;
    eng::SoundId neji_sound;
    eng::SoundId oiler_sound;
    eng::SoundId nuno_sound;
    eng::SoundId valve_tukeru_sound;
    eng::SoundId valve_sound;
    eng::SoundId box_sound;
    eng::SoundId metal_sound;
    eng::SoundId metal_stone_sound;
    eng::SoundId metal_stone_move_sound;
    eng::SoundId oil_open_sound;
    eng::SoundId oil_open2_sound;
    eng::SoundId oil_close_sound;
    eng::SoundId door_knob_sound;
    eng::SoundId driver_sound;
    eng::SoundId nidai_sound;
    eng::SoundId bulb_sound;
    eng::SoundId bulb2_sound;
    eng::SoundId nidai_move_sound;
    eng::SoundId syarin_sound;
    eng::SoundId home_switch_sound;
    eng::SoundId horu_sound;
    eng::SoundId huta_close_sound;
    eng::SoundId huta_open_sound;
    eng::SoundId glass_sound;
    eng::SoundId metal_window_sound;
    eng::SoundId pot_sound;
    eng::SoundId ki_sound;
    eng::SoundId hamaki_sound;
    eng::SoundId key_move_sound;
    eng::SoundId oil_in_sound;
    eng::SoundId oil_sasu_sound;
    eng::SoundId oil_kakeru_sound;
    eng::SoundId window_open_sound;
    eng::SoundId window_close_sound;
    eng::SoundId item_get_sound;
    eng::SoundId item_select_sound;
    eng::SoundId item_sound;
    eng::SoundId menu_sound;
    eng::SoundId button_sound;
};

// The two views do not own their characters, so they must point at storage that lasts as long as
// the table, such as string literals.
struct SoundEntry {
    std::string_view name;
    std::string_view file;
    // Names a slot in the type, not in one object, so the same table works with whichever
    // SoundBank is at hand.
    eng::SoundId SoundBank::*member;
};

// Name, file and member of every sound, in bank order.
extern const std::array<SoundEntry, 82> kSoundTable;

}  // namespace game
