#pragma once
// What the window and the headless backend share: an SDL renderer with our display-tree renderer
// on it, wired to the engine (asset paths, warnings, text measuring) once attached.
#include <SDL.h>

#include <memory>

#include "engine/backend.h"
#include "engine/sdl/renderer.h"

namespace eng::sdl {

class RenderBackend : public Backend {
public:
    ~RenderBackend() override;
    void attach(Engine& e) override;
    double displayScale() const override;
    int maxTextureSize() const override;
    Renderer* renderer() { return renderer_.get(); }
    SDL_Renderer* sdlRenderer() { return sdl_; }
    Engine* engine() { return engine_; }

protected:
    RenderBackend() = default;
    // Takes the SDL renderer (owned from here on) and sets up the tree renderer on it.
    void setRenderer(SDL_Renderer* r);
    void drawTree();
    void releaseRenderer();
    Engine* engine_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace eng::sdl
