/*
 * Finds two font faces at start and opens them lazily, one handle per size, weight and outline, to
 * render or measure single lines of text. The public methods take the mutex and then ask font()
 * for a handle, which it opens on first use and keeps in open_ until the destructor. font() does
 * not lock by itself, so it must be called with mu_ held.
 */
#include "fonts.h"

#include <fontconfig/fontconfig.h>

#include "error.h"

namespace assetgen {

Fonts::Fonts() {
    if (TTF_Init() != 0) throw Error(std::string("SDL_ttf: ") + TTF_GetError());
    regular_ = find("Noto Sans CJK JP:style=Regular");
    bold_ = find("Noto Sans CJK JP:style=Bold");
}

Fonts::~Fonts() {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    TTF_Quit();
}

SDL_Surface* Fonts::render(const std::string& text, int px, bool bold, int outline, Color c) {
    std::lock_guard lock(mu_);
    TTF_Font* f = font(px, bold, outline);
    SDL_Color col{static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255),
                  255};
    // SDL_ttf refuses text of zero width, so an empty line is drawn as a space.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.empty() ? " " : text.c_str(), col);
    if (!s) throw Error(std::string("text rendering failed: ") + TTF_GetError());
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return conv;
}

int Fonts::lineSkip(int px, bool bold) {
    std::lock_guard lock(mu_);
    return TTF_FontLineSkip(font(px, bold, 0));
}

int Fonts::textWidth(const std::string& text, int px, bool bold) {
    std::lock_guard lock(mu_);
    int w = 0, h = 0;
    TTF_SizeUTF8(font(px, bold, 0), text.c_str(), &w, &h);
    return w;
}

Fonts::Face Fonts::find(const char* pattern) {
    FcInit();
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, p, &res);
    Face face;
    if (m) {
        // The string belongs to the pattern m, so it is copied into face before m is destroyed.
        FcChar8* file = nullptr;
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
            face.file = reinterpret_cast<char*>(file);
        FcPatternGetInteger(m, FC_INDEX, 0, &face.index);
        FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    if (face.file.empty())
        throw Error(std::string("no font found for ") + pattern + " (install fonts-noto-cjk)");
    return face;
}

TTF_Font* Fonts::font(int px, bool bold, int outline) {
    // Packs the three values into one number: 24 px, bold, outline 3 gives 96 + 1 + 300000 =
    // 300097. Keys stay distinct while px is below 25000.
    int key = px * 4 + (bold ? 1 : 0) + outline * 100000;
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    const Face& face = bold ? bold_ : regular_;
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
    if (!f) throw Error("cannot open font " + face.file + ": " + TTF_GetError());
    // The outline is a setting of the open handle, hence its place in the key.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    open_[key] = f;
    return f;
}

}  // namespace assetgen
