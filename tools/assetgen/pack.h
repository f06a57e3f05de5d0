#pragma once
// The content pack: every picture of the description (and its "@2x"), the sound effects, the ending
// tune as WAV, and the plain files.
#include <filesystem>
#include <string>

namespace assetgen {

struct PackOptions {
    std::filesystem::path contentDir, outDir;
    std::filesystem::path tuneWav;  // empty: the tune is not written
    unsigned threads = 0;           // 0: one per core, at least 2
    std::string only;               // non-empty: only the pictures whose id contains it, nothing else
};

// Writes the pack; returns the process exit code (errors of single files are listed on stderr).
int writePack(const PackOptions& o);

}  // namespace assetgen
