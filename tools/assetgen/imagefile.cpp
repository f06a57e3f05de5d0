/*
 * Turns a canvas into a PNG or JPEG through an SDL surface, writing to a temporary name beside the
 * target and renaming it at the end. The format follows the extension of the final name, since the
 * temporary one ends in ".tmp".
 */
#include "imagefile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "error.h"

namespace fs = std::filesystem;

namespace assetgen {

// The path must contain a dot; without one the second substr throws std::out_of_range.
std::string at2x(const std::string& path) {
    auto dot = path.rfind('.');
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

void savePicture(const Canvas& c, const fs::path& file) {
    fs::create_directories(file.parent_path());
    // The surface uses this memory without copying it, so bytes must live until s is freed.
    auto bytes = c.toRGBA8();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), c.width(), c.height(), 32,
                                                        c.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw Error(std::string("SDL: ") + SDL_GetError());
    int rc;
    std::string tmp = file.string() + ".tmp";
    if (file.extension() == ".jpg") {
        // JPEG has no alpha: flatten on black.
        SDL_Surface* rgb =
            SDL_CreateRGBSurfaceWithFormat(0, c.width(), c.height(), 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(rgb, nullptr, 0);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, nullptr, rgb, nullptr);
        rc = IMG_SaveJPG(rgb, tmp.c_str(), 92);
        SDL_FreeSurface(rgb);
    } else {
        rc = IMG_SavePNG(s, tmp.c_str());
    }
    SDL_FreeSurface(s);
    if (rc != 0) throw Error("cannot write " + file.string() + ": " + IMG_GetError());
    fs::rename(tmp, file);
}

}  // namespace assetgen
