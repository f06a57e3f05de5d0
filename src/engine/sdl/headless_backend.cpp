// Headless backend: no window and no audio device. Frames are drawn by the software renderer into
// a surface of the window's size, only when someone asks (a screenshot); sounds are only checked
// to exist (the engine's audio records every play); URLs are only recorded by the engine.
#include <SDL_image.h>
#include <sys/stat.h>

#include "engine/engine.h"
#include "engine/sdl/png_file.h"
#include "engine/sdl/render_backend.h"

namespace eng {

namespace {

class HeadlessBackend : public sdl::RenderBackend {
public:
    explicit HeadlessBackend(const BackendOptions& opt)
        : w_(std::max(1, opt.windowWidth)), h_(std::max(1, opt.windowHeight)) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            logError(std::string("cannot make the headless frame: ") + SDL_GetError());
            return;
        }
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
        if (!r) logError(std::string("cannot make the software renderer: ") + SDL_GetError());
        setRenderer(r);
    }
    ~HeadlessBackend() override {
        releaseRenderer();
        if (surface_) SDL_FreeSurface(surface_);
    }

    void render() override {
        drawTree();
        if (sdl_) SDL_RenderPresent(sdl_);
        rendered_ = true;
    }
    bool screenshot(const std::string& pngPath) override {
        if (!surface_ || !sdl_) return false;
        render();
        return sdl::writePngFile(surface_, pngPath);
    }
    int windowWidth() const override { return w_; }
    int windowHeight() const override { return h_; }

    bool load(int, const std::string& fullPath) override {
        struct stat st {};
        return ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    void play(int, int, int) override {}
    void stop(int) override {}
    void setVolume(int, double) override {}
    void openURL(const std::string&) override {}
    void keepAwake(bool) override {}

private:
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    bool rendered_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(const BackendOptions& opt) {
    return std::make_unique<HeadlessBackend>(opt);
}

}  // namespace eng
