// kormath-assetgen: builds the content pack (pictures, sounds, sprite sheet, pages, settings) from the
// content description in content/*.json (see description.h for its form).
//
// Usage: kormath-assetgen --content <dir> --out <dir> [--tune-wav <file>] [--threads N] [--only <id>]
#include <iostream>
#include <string>

#include "error.h"
#include "pack.h"

namespace {

assetgen::PackOptions parseArgs(int argc, char** argv) {
    using assetgen::Error;
    assetgen::PackOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw Error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--content")
            o.contentDir = next();
        else if (a == "--out")
            o.outDir = next();
        else if (a == "--tune-wav")
            o.tuneWav = next();
        else if (a == "--threads")
            o.threads = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--only")
            o.only = next();
        else
            throw Error("unknown argument " + a);
    }
    if (o.contentDir.empty() || o.outDir.empty())
        throw Error("usage: kormath-assetgen --content DIR --out DIR");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return assetgen::writePack(parseArgs(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
}
