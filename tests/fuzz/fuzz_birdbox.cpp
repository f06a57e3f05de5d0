// Fuzzes the key-path store: a record file of arbitrary bytes and an arbitrary key path.
// Input: the key path up to the first newline, the file's bytes after it.
// Whatever the input, reading and saving by key path must either work or raise the store's own
// error; a record that could be read before a save must still be readable after it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/system.h"
#include "game/lib/birdBox.h"

// Scratch space in memory where there is some: the store flushes every write to disk, which would
// make each run wait for the disk.
static std::filesystem::path scratchRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

namespace {

eng::Files& files() {
    static const std::string dir = [] {
        auto d = scratchRoot() / ("kormath-fuzz-birdbox-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    static eng::Files f(dir);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    auto nl = in.find('\n');
    std::string path = nl == std::string::npos ? in : in.substr(0, nl);
    std::string body = nl == std::string::npos ? std::string() : in.substr(nl + 1);

    auto& fs = files();
    {
        // A plain write is enough to lay the input down (and much faster than a flushed one).
        std::ofstream out(fs.fullPath("r"), std::ios::binary | std::ios::trunc);
        out << body;
        if (!out) __builtin_trap();
    }
    game::BirdBox box(fs);

    auto whole = box.getValue("r");
    try {
        (void)box.getValue("r", path);
    } catch (const game::BirdBoxError&) {
    }
    for (const game::Json& v : {game::Json(1), game::Json::array({1, 2}), game::Json::object()}) {
        try {
            box.save("r", path, v);
        } catch (const game::BirdBoxError&) {
        }
        // A save never turns a readable record into an unreadable one.
        if (whole && !box.getValue("r")) __builtin_trap();
    }
    return 0;
}
