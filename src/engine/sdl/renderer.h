#pragma once
// The SDL renderer shared by the window and the headless backend: draws a display tree (the
// engine's root, or any group) into an SDL_Renderer, the 480 x 320 content area scaled uniformly
// into the output and centred (letterbox). Drawing outside the content area shows in the margins
// as far as the game's bars reach (100 points); beyond them the output stays black.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/display.h"
#include "engine/sdl/fonts.h"

namespace eng {
class WebView;
}

namespace eng::sdl {

struct RenderEnv {
    double contentWidth = 480, contentHeight = 320;
    // Relative asset path -> file path.
    std::function<std::string(const std::string&)> resolve;
    // Warns once per distinct message (the engine deduplicates too).
    std::function<void(const std::string&)> warn;
};

// Affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine then(const Affine& inner) const;  // this * inner
    SDL_FPoint apply(double x, double y) const;
};

// "dir/name.ext" -> "dir/name@2x.ext" (the suffix goes before the extension of the file name).
std::string hiResPath(const std::string& path);

// One drawing call as the renderer made it, for replaying the same frame with bare SDL calls (the
// benchmark's baseline).
struct DrawOp {
    enum Kind { Copy, CopyEx, Fill, Geometry } kind = Copy;
    SDL_Texture* tex = nullptr;
    bool hasSrc = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 alpha = 255;
    SDL_Color color{};                          // Fill
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // Fill
    std::vector<SDL_Vertex> vertices;           // Geometry (indices 0 1 2 0 2 3)
};

class Renderer {
public:
    Renderer(SDL_Renderer* r, RenderEnv env);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setEnv(RenderEnv env) { env_ = std::move(env); }
    // While set, every drawing call of draw() is also appended there.
    void setRecorder(std::vector<DrawOp>* ops) { record_ = ops; }
    const RenderEnv& env() const { return env_; }

    // Clears the output to black and draws the tree. The output size is read from the renderer.
    void draw(const DisplayObject& root);

    // Output size and the letterbox that follows from it.
    void setOutputSize(int w, int h);
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    double scale() const { return scale_; }  // output pixels per content point
    double offsetX() const { return offX_; }
    double offsetY() const { return offY_; }
    SDL_FPoint outputToContent(double x, double y) const;
    bool useHiRes() const { return scale_ >= 1.8; }

    // Text width in content points (measured at the pixel size text is drawn at now).
    double measure(const std::string& font, double size, const std::string& utf8);
    FontCache& fonts() { return fonts_; }

    struct Texture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool hiRes = false;  // the "@2x" file was loaded
        uint64_t lastUsed = 0;
    };
    // The texture for a relative image path (with the "@2x" rule applied), nullptr tex when the
    // file is missing or unreadable (warned once).
    const Texture& image(const std::string& path);

    size_t cachedTextTextures() const { return texts_.size(); }
    // The cached texture a label draws with (rendered now if needed); nullptr for empty text.
    // w and h are in output pixels.
    SDL_Texture* textTextureFor(const Text& t, int* w, int* h);

private:
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    void drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha);
    void drawTexture(SDL_Texture* tex, const SDL_Rect* src, double lx, double ly, double lw, double lh,
                     const Affine& m, double alpha);
    void fillQuad(double lx, double ly, double lw, double lh, const Affine& m, SDL_Color c);
    void strokeRect(double lx, double ly, double lw, double lh, double widthPts, const Affine& m,
                    SDL_Color c);
    void drawPlaceholder(const std::string& path, double lx, double ly, double lw, double lh, const Affine& m,
                         double alpha);
    void drawText(const Text& t, double lx, double ly, const Affine& m, double alpha);
    void drawWeb(const WebView& w, double lx, double ly, const Affine& m, double alpha);
    // Renders (or finds) a text block: lines laid out in a box of boxW points (0 = no wrap).
    const TextTex* textTexture(const std::string& text, const std::string& font, double size, Color color,
                               double boxW, double boxH, TextAlign align);
    void trimTextCache();
    void warnOnce(const std::string& msg);

    SDL_Renderer* r_;
    RenderEnv env_;
    FontCache fonts_;
    int outW_ = 0, outH_ = 0;
    double scale_ = 1, offX_ = 0, offY_ = 0;
    uint64_t frame_ = 0;
    void trimImageCache();
    // By path: [0] plain pictures, [1] with the "@2x" rule.
    std::unordered_map<std::string, Texture> images_[2];
    size_t imageBytes_ = 0;
    std::unordered_map<std::string, TextTex> texts_;
    std::unordered_set<std::string> warned_;
    std::unordered_map<std::string, int> measured_;  // line widths in pixels
    SDL_Texture* checker_ = nullptr;
    std::vector<DrawOp>* record_ = nullptr;
};

}  // namespace eng::sdl
