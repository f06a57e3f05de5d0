#pragma once
// The Japanese UI font (Noto Sans CJK JP, regular and bold) found through fontconfig and opened with
// SDL_ttf at each pixel size asked for.
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <string>

#include "canvas.h"

namespace assetgen {

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Renders one line (straight-alpha RGBA surface); the caller frees it. Serialised: FreeType shares
    // one library object between all fonts.
    SDL_Surface* render(const std::string& text, int px, bool bold, int outline, Color c);
    int lineSkip(int px, bool bold);
    int textWidth(const std::string& text, int px, bool bold);

private:
    struct Face {
        std::string file;
        int index = 0;
    };
    static Face find(const char* pattern);
    TTF_Font* font(int px, bool bold, int outline);

    std::mutex mu_;
    Face regular_, bold_;
    std::map<int, TTF_Font*> open_;
};

}  // namespace assetgen
