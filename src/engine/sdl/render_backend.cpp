/*
 * Owns the SDL renderer and the tree renderer on top of it, and connects them to the engine.
 * setRenderer makes the pair usable with default content size; attach later supplies the engine's
 * size, asset lookup and warnings. Text measuring is one process-wide hook, so gMeasureOwner
 * records which backend's renderer it points into.
 */
#include "engine/sdl/render_backend.h"

#include "engine/engine.h"

namespace eng::sdl {

namespace {
// The backend whose fonts measure text for layout now (the last one attached).
const RenderBackend* gMeasureOwner = nullptr;
}  // namespace

RenderBackend::~RenderBackend() { releaseRenderer(); }

void RenderBackend::releaseRenderer() {
    // The hook holds a raw pointer to renderer_, so it is cleared before the reset, but only if no
    // other backend has taken it over since.
    if (gMeasureOwner == this) {
        setTextMeasure({});
        gMeasureOwner = nullptr;
    }
    // The tree renderer destroys its textures, so it goes before the SDL renderer they belong to.
    // Clearing both pointers makes a second call harmless.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
}

void RenderBackend::setRenderer(SDL_Renderer* r) {
    sdl_ = r;
    if (!sdl_) return;
    RenderEnv env;
    renderer_ = std::make_unique<Renderer>(sdl_, env);
    renderer_->setOutputSize(windowWidth(), windowHeight());
    Renderer* rp = renderer_.get();
    setTextMeasure([rp](const std::string& font, double size, const std::string& s) {
        return rp->measure(font, size, s);
    });
    gMeasureOwner = this;
}

void RenderBackend::attach(Engine& e) {
    engine_ = &e;
    if (!renderer_) return;
    RenderEnv env;
    env.contentWidth = e.contentWidth();
    env.contentHeight = e.contentHeight();
    // The callbacks keep a reference to the engine, which must outlive their use by the renderer.
    env.resolve = [&e](const std::string& rel) { return e.assetPath(rel); };
    env.warn = [&e](const std::string& msg) { e.warnOnce(msg); };
    renderer_->setEnv(std::move(env));
    // Same output size, but the scale and offsets have to be worked out again from the new content
    // size.
    renderer_->setOutputSize(renderer_->outputWidth(), renderer_->outputHeight());
    Renderer* rp = renderer_.get();
    setTextMeasure([rp](const std::string& font, double size, const std::string& s) {
        return rp->measure(font, size, s);
    });
    gMeasureOwner = this;
}

void RenderBackend::drawTree() {
    if (!renderer_ || !engine_) return;
    renderer_->draw(engine_->root());
}

double RenderBackend::displayScale() const {
    double cw = engine_ ? engine_->contentWidth() : 480, ch = engine_ ? engine_->contentHeight() : 320;
    double s = std::min(windowWidth() / cw, windowHeight() / ch);
    return s > 0 ? s : 1;
}

int RenderBackend::maxTextureSize() const {
    SDL_RendererInfo info{};
    if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 && info.max_texture_width > 0)
        return std::min(info.max_texture_width,
                        info.max_texture_height > 0 ? info.max_texture_height : info.max_texture_width);
    // The software renderer has no limit of its own; report what any desktop GPU takes.
    return 16384;
}

}  // namespace eng::sdl
