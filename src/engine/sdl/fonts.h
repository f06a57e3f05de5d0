#pragma once
// Fonts for the SDL renderer: faces found through fontconfig, opened with SDL_ttf at pixel sizes,
// cached by (face, pixel size).
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace eng::sdl {

struct FontFace {
    std::string file;
    int index = 0;
};

// Finds the file of a font family through fontconfig. "" / "system" is the Japanese system font
// (Noto Sans CJK JP), "bold" its bold face; any other name is asked for as a family name and falls
// back to the system font. Empty file when nothing at all was found.
FontFace findFontFace(const std::string& name);

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at a pixel size (at least 1), or nullptr when no font could be opened.
    TTF_Font* get(const std::string& name, int pixelSize);
    // Width in pixels of one line of UTF-8 text at a pixel size.
    int lineWidth(const std::string& name, int pixelSize, const std::string& utf8);
    bool ok() const { return ttfOk_; }

private:
    const FontFace& face(const std::string& name);
    bool ttfOk_ = false;
    std::map<std::string, FontFace> faces_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, bool> failedWarned_;
};

}  // namespace eng::sdl
