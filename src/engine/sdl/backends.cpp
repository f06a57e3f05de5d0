// Window and headless backends (first cut: enough to link; filled in below as they grow).
#include "engine/backend.h"

namespace eng {

namespace {
// Answers with fixed values: it draws and plays nothing, reports each sound as loaded and each
// screenshot as failed, and gives the same display scale whatever the window size. Only the window
// size comes from the options, which are held as a copy, so the caller's object need not outlive
// the backend.
class NullBackend : public Backend {
public:
    explicit NullBackend(const BackendOptions& o) : opt_(o) {}
    void attach(Engine&) override {}
    void render() override {}
    bool screenshot(const std::string&) override { return false; }
    int windowWidth() const override { return opt_.windowWidth; }
    int windowHeight() const override { return opt_.windowHeight; }
    bool load(int, const std::string&) override { return true; }
    void play(int, int, int) override {}
    void stop(int) override {}
    void setVolume(int, double) override {}
    void openURL(const std::string&) override {}
    double displayScale() const override { return 2.0; }
    int maxTextureSize() const override { return 4096; }
    void keepAwake(bool) override {}

private:
    BackendOptions opt_;
};
}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const BackendOptions& opt) { return std::make_unique<NullBackend>(opt); }
std::unique_ptr<Backend> makeHeadlessBackend(const BackendOptions& opt) {
    return std::make_unique<NullBackend>(opt);
}
// Returns 0 at once, without running a single frame.
int runWindowLoop(Engine&, Backend&) { return 0; }

}  // namespace eng
