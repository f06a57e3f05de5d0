// Fuzzes start-up's handling of the saved stage record: arbitrary bytes as `kormathData` (and as
// `gameSelect` for odd inputs), then the start-up check and the reads a scene makes of the record.
// Afterwards the record must be readable, and an input that was not readable must have been kept
// aside rather than destroyed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/system.h"
#include "game/data/initSaveDataT.h"
#include "game/lib/birdBox.h"
#include "game/record.h"

namespace fs = std::filesystem;

// Scratch space in memory where there is some: the store flushes every write to disk, which would
// make each run wait for the disk.
static std::filesystem::path scratchRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path base = scratchRoot() / ("kormath-fuzz-record-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    eng::Files files(base.string());
    game::BirdBox box(files);

    std::string bytes(reinterpret_cast<const char*>(data), size);
    files.writeWhole("isFirstAccess", "{}");
    files.writeWhole("gameSelect", (size % 7 == 3) ? bytes : R"({"game":1,"sorvel_clear":0,"mirrash_clear":0})");
    files.writeWhole("kormathData", bytes);

    game::ensureSaveRecords(box);

    auto rec = box.getValue("kormathData");
    if (!rec) __builtin_trap();  // start-up always leaves a readable record
    // What a scene reads and writes.
    game::Json r = *rec;
    for (int n = 0; n <= 36; ++n) (void)game::itemValue(r, n);
    (void)game::field(r, "main_a_stone");
    (void)game::field(r, "item");
    game::setItemValue(r, 5, 1);
    game::setField(r, "tubo_water", 1);
    if (game::itemValue(r, 5) != 1 || game::field(r, "tubo_water") != 1) __builtin_trap();
    box.setFile("kormathData", r);
    if (!box.getValue("kormathData")) __builtin_trap();

    // Nothing silently destroyed: bytes that could not be read as JSON were kept aside whole.
    if (!bytes.empty() && !game::Json::accept(bytes)) {
        bool keptAside = false;
        for (auto& e : fs::directory_iterator(base)) {
            if (e.path().filename().string().rfind("kormathData.damaged-", 0) != 0) continue;
            keptAside = keptAside || files.readWhole(e.path().filename().string()) == bytes;
        }
        if (!keptAside) __builtin_trap();
    }
    return 0;
}
