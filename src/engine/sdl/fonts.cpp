/*
 * Turns font names into open SDL_ttf fonts in two cached steps. findFontFace asks fontconfig for a
 * file and a face index, which FontCache keeps per name; get then opens that face at a pixel size
 * and keeps the handle per name and size. Failures are cached too, as null handles, so a missing
 * font costs one lookup and one warning. The cache owns the handles it gives out.
 */
#include "engine/sdl/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/engine.h"

namespace eng::sdl {

namespace {

// Runs the two substitution steps before FcFontMatch, which needs them to rank candidates
// properly. The match is the closest font, not necessarily the family asked for, and the language
// entry steers it towards one that covers Japanese.
FontFace matchPattern(const std::string& family, bool bold) {
    FontFace out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to the match pattern, so it is copied before FcPatternDestroy.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out.file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

}  // namespace

FontFace findFontFace(const std::string& name) {
    // fontconfig's configuration lives for the whole process; it is handed back at exit so that
    // leak checkers see a clean end.
    struct FcLife {
        bool ok = FcInit();
        ~FcLife() {
            if (ok) FcFini();
        }
    };
    static FcLife fc;
    if (!fc.ok) return {};
    if (name.empty() || name == "system") return matchPattern("Noto Sans CJK JP", false);
    if (name == "bold") return matchPattern("Noto Sans CJK JP", true);
    FontFace f = matchPattern(name, false);
    // Reached only when the match gave no file at all; an unknown family normally yields a near
    // match instead.
    if (f.file.empty()) f = matchPattern("Noto Sans CJK JP", false);
    return f;
}

FontCache::FontCache() {
    // SDL_ttf counts its initialisations, so every cache can init and quit on its own.
    ttfOk_ = TTF_Init() == 0;
    if (!ttfOk_) logWarn(std::string("cannot start the font library: ") + TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfOk_) TTF_Quit();
}

const FontFace& FontCache::face(const std::string& name) {
    auto it = faces_.find(name);
    if (it == faces_.end()) it = faces_.emplace(name, findFontFace(name)).first;
    return it->second;
}

TTF_Font* FontCache::get(const std::string& name, int pixelSize) {
    if (!ttfOk_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_pair(name, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const FontFace& f = face(name);
    TTF_Font* font = nullptr;
    if (!f.file.empty()) font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    // The warning is tracked by name alone, so a bad font asked for at five sizes is reported
    // once.
    if (!font && !failedWarned_[name]) {
        failedWarned_[name] = true;
        logWarn("no usable font for \"" + name + "\"" + (f.file.empty() ? "" : " (" + f.file + ")") +
                ": text will not be drawn");
    }
    fonts_[key] = font;
    return font;
}

int FontCache::lineWidth(const std::string& name, int pixelSize, const std::string& utf8) {
    TTF_Font* font = get(name, pixelSize);
    if (!font || utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace eng::sdl
