// Window backend: an SDL2 window with an accelerated renderer (software when there is none),
// SDL_mixer on 32 channels, mouse and touch-screen input, keys, fullscreen (F11, Alt+Enter), the
// remembered window state, and the platform side of the render-on-change loop.
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "engine/sdl/png_file.h"
#include "engine/sdl/render_backend.h"
#include "engine/sdl/sound_decoder.h"
#include "engine/sdl/window_state.h"

// POSIX leaves it to the program to declare this; openURL passes it on so that xdg-open runs with
// the game's own environment.
extern char** environ;

namespace eng {

namespace {

// Joins the drawing side (RenderBackend) with the side the frame loop drives (LoopHost). The loop
// calls waitAndPump, which turns SDL events into engine touches and keys and sets hidden_ and
// redraw_; the loop reads those two through canDraw and takeRedrawRequest.
class WindowBackend : public sdl::RenderBackend, public LoopHost {
public:
    // Failures of video, window or renderer are logged and leave window_ or sdl_ null, which ok()
    // reports afterwards. Missing audio is not a failure: the game then runs silent.
    explicit WindowBackend(const BackendOptions& opt) {
        // The window class names the program for the desktop (its entry and icon), whatever the
        // binary is called.
        SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "kormath");
        SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "kormath");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            logError(std::string("cannot start SDL video: ") + SDL_GetError());
            return;
        }
        videoOk_ = true;
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as finger events only
        const char* driver = SDL_GetCurrentVideoDriver();
        // Drivers without a display have no way to wait for events; the loop sleeps in slices there.
        canWaitForEvents_ =
            driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;

        // The remembered window, unless the command line asked for a size.
        statePath_ = sdl::windowStatePath();
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int w = std::max(1, opt.windowWidth), h = std::max(1, opt.windowHeight);
        bool fullscreen = false;
        // A size given on the command line holds for this run only: the stored state is neither
        // read here nor overwritten in the destructor.
        remember_ = !opt.sizeGiven;
        if (remember_) {
            if (auto st = sdl::loadWindowState(statePath_)) {
                w = st->w;
                h = st->h;
                fullscreen = st->fullscreen;
                // The stored size is taken either way, but the position only if enough of the
                // window would be visible; otherwise it opens centred.
                if (onSomeDisplay(st->x, st->y, st->w, st->h)) {
                    x = st->x;
                    y = st->y;
                }
            }
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(opt.title.c_str(), x, y, w, h, flags);
        // Set before the window exists so that a start in fullscreen still has a windowed size to
        // store; rememberWindowed replaces it with the real geometry when starting windowed.
        windowed_ = {x, y, w, h, false};
        if (!window_) {
            logError(std::string("cannot open the window: ") + SDL_GetError());
            return;
        }
        // Index -1 lets SDL pick the first driver that supports the requested flags.
        SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!r) {
            logWarn(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
            r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!r) logError(std::string("cannot make a renderer: ") + SDL_GetError());
        setRenderer(r);
        openAudio();
        // Reads back the position the window really got, since x and y may still hold the
        // SDL_WINDOWPOS_CENTERED marker rather than coordinates.
        if (!fullscreen) rememberWindowed();
    }
    // Takes things down in reverse order of dependence: state is read while the window lives,
    // chunks are freed while the mixer is open, and the renderer goes before its window. Each step
    // checks its own flag or pointer, so a constructor that stopped halfway is undone only as far
    // as it got.
    ~WindowBackend() override {
        if (window_ && remember_ && !statePath_.empty()) {
            // windowed_ supplies the place and size even when quitting from fullscreen, so the
            // next start can leave fullscreen to the former window.
            sdl::WindowState st = windowed_;
            st.fullscreen = isFullscreen();
            sdl::saveWindowState(statePath_, st);
        }
        if (audioOk_) {
            // Channels are halted first because they may still be playing chunks that the decoder
            // is about to free. Resetting the decoder also joins its workers, which call into
            // SDL_mixer and so must end before it closes.
            Mix_HaltChannel(-1);
            decoder_.reset();
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (audioSub_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        releaseRenderer();
        if (window_) SDL_DestroyWindow(window_);
        reapChildren();  // quitting never waits for an opener that is still running
        if (videoOk_) SDL_Quit();
    }

    // Both are needed: the window may have opened without any renderer, accelerated or software,
    // being available.
    bool ok() const { return window_ && sdl_; }

    void attach(Engine& e) override {
        sdl::RenderBackend::attach(e);
        setIcon(e);
    }

    // The loop's side of the platform.
    double wallMs() override {
        static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        // Ticks to milliseconds: at 1,000,000,000 ticks a second, 2,500,000 ticks give 2.5 ms.
        // Only differences between two readings mean anything, as the counter starts at an
        // arbitrary point.
        return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq;
    }
    bool waitAndPump(double timeoutMs) override;
    bool canDraw() override { return !hidden_; }
    // Reading clears the flag, so one request leads to one answer of true; a caller that drops the
    // answer loses the redraw.
    bool takeRedrawRequest() override {
        const bool r = redraw_;
        redraw_ = false;
        return r;
    }
    void draw() override { render(); }

    void render() override {
        drawTree();
        if (sdl_) SDL_RenderPresent(sdl_);
    }
    bool screenshot(const std::string& pngPath) override;
    // Gives output pixels, which on HiDPI exceed the window's own units. The window size is only
    // the fallback for when there is no renderer or it cannot tell its size; with neither, the
    // result is 0.
    int windowWidth() const override {
        int w = 0, h = 0;
        if (sdl_ && SDL_GetRendererOutputSize(sdl_, &w, &h) == 0) return w;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return w;
    }
    int windowHeight() const override {
        int w = 0, h = 0;
        if (sdl_ && SDL_GetRendererOutputSize(sdl_, &w, &h) == 0) return h;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        return h;
    }

    // Sound.
    bool load(int id, const std::string& fullPath) override {
        struct stat st {};
        if (::stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        if (!audioOk_) return true;  // no device: silent, but the file is there
        decoder_->request(id, fullPath);
        return true;
    }
    // Channels are numbered from 1 here and from 0 in SDL_mixer, so channel 1 plays on mixer
    // channel 0. Any negative loops becomes -1, which repeats endlessly; 0 plays once. get blocks
    // while the sound is still being decoded, and a null chunk plays nothing.
    void play(int id, int channel, int loops) override {
        if (!audioOk_ || channel < 1 || channel > kChannels) return;
        reportDecodeFailures();
        if (Mix_Chunk* c = decoder_->get(id)) Mix_PlayChannel(channel - 1, c, loops < 0 ? -1 : loops);
    }
    void finishLoading() override {
        if (decoder_) decoder_->waitAll();
    }
    void stop(int channel) override {
        if (audioOk_ && channel >= 1 && channel <= kChannels) Mix_HaltChannel(channel - 1);
    }
    void setVolume(int channel, double v) override {
        // Adding 0.5 rounds to the nearest step of 0 to 128: 0.7 gives 89.6 + 0.5 = 90.1, so 90.
        // Clamping comes first because Mix_Volume takes a negative value as a query and changes
        // nothing.
        if (audioOk_ && channel >= 1 && channel <= kChannels)
            Mix_Volume(channel - 1, static_cast<int>(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5));
    }

    // System.
    void openURL(const std::string& url) override {
        reapChildren();
        pid_t pid = 0;
        std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
        // The opener gets standard input, output and error and nothing else of ours.
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclosefrom_np(&fa, 3);
        int rc = posix_spawnp(&pid, "xdg-open", &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        // posix_spawnp returns the error number itself instead of setting errno, hence
        // strerror(rc).
        if (rc != 0) {
            logWarn("cannot hand " + url + " to xdg-open: " + std::strerror(rc));
            return;
        }
        children_.push_back(pid);
    }
    void keepAwake(bool on) override {
        if (!videoOk_) return;
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    // Input: SDL events to the engine, in content coordinates.
    // Returns false when the window was closed.
    bool handleEvent(const SDL_Event& ev);

private:
    bool isFullscreen() const {
        // The mask is more than one bit and includes that of plain fullscreen, so either kind
        // counts.
        return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void toggleFullscreen() {
        if (!window_) return;
        const bool fs = isFullscreen();
        // Must come before the switch: afterwards the window has the size of the display and the
        // windowed geometry can no longer be read.
        if (!fs) rememberWindowed();
        if (SDL_SetWindowFullscreen(window_, fs ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            logWarn(std::string("cannot change to ") + (fs ? "a window" : "fullscreen") + ": " +
                    SDL_GetError());
        outputChanged();
    }
    // The place and size to come back to from fullscreen, and to remember.
    void rememberWindowed() {
        if (!window_ || isFullscreen()) return;
        // A minimised or maximised window does not have the geometry to return to, so the last
        // ordinary one is kept.
        if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    // Updates the letterbox at once instead of at the next draw, because touchAt maps input
    // through it and events may arrive before that draw.
    void outputChanged() {
        redraw_ = true;
        if (renderer_) renderer_->setOutputSize(windowWidth(), windowHeight());
    }
    // Guards against a stored position on a display that is gone or rearranged. On a single 1920 x
    // 1080 display at the origin, a 480 x 320 window at x = 1880 shows 40 pixels and is refused;
    // at x = 1800 it shows 120 and passes, if its height does too.
    static bool onSomeDisplay(int x, int y, int w, int h) {
        const SDL_Rect win{x, y, w, h};
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect b{}, cut{};
            // Enough of the window on the display to take hold of it.
            if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_IntersectRect(&win, &b, &cut) && cut.w >= 64 &&
                cut.h >= 32)
                return true;
        }
        return false;
    }
    // The content pack's icon (the title's door), the largest that is there.
    void setIcon(Engine& e) {
        if (!window_) return;
        for (const char* rel : {"img/icon/kormath_32@2x.png", "img/icon/kormath_32.png"}) {
            const std::string p = e.assetPath(rel);
            struct stat st {};
            if (::stat(p.c_str(), &st) != 0) continue;
            // A file that exists but cannot be decoded does not end the search; the smaller
            // picture is tried next.
            if (SDL_Surface* s = IMG_Load(p.c_str())) {
                SDL_SetWindowIcon(window_, s);
                // SDL keeps its own copy of the icon, so the surface can go at once.
                SDL_FreeSurface(s);
                return;
            }
        }
        e.warnOnce("no window icon in the content pack (img/icon/kormath_32.png)");
    }

    // Each stage has its own way back: audioSub_ records that the subsystem must be closed, and
    // audioOk_ is set last, once device, channels and decoder all exist. The other sound methods
    // rely on that flag before touching decoder_ or the mixer.
    void openAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logWarn(std::string("no audio (") + SDL_GetError() + "); the game runs silent");
            return;
        }
        audioSub_ = true;
        int flags = Mix_Init(MIX_INIT_MP3);
        // Not fatal: sounds in other formats still play, and each MP3 that fails to decode gets
        // its own warning.
        if (!(flags & MIX_INIT_MP3)) logWarn(std::string("no MP3 decoder: ") + Mix_GetError());
        // 1024 sample frames at 44100 Hz make a buffer of about 23 ms, which is roughly the delay
        // before a sound is heard.
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logWarn(std::string("cannot open the audio device (") + Mix_GetError() +
                    "); the game runs silent");
            Mix_Quit();
            return;
        }
        Mix_AllocateChannels(kChannels);
        // Created after the device is open because Mix_LoadWAV converts each sound to the device's
        // format.
        decoder_ = std::make_unique<sdl::SoundDecoder>(3);
        audioOk_ = true;
    }
    // Workers only collect messages; logging happens here, on the thread that calls play and
    // waitAndPump.
    void reportDecodeFailures() {
        if (!decoder_) return;
        for (const auto& msg : decoder_->takeFailures()) logWarn(msg);
    }
    // Collects the openers that have ended, without waiting for the others.
    void reapChildren() {
        for (auto it = children_.begin(); it != children_.end();) {
            int status = 0;
            pid_t r = waitpid(*it, &status, WNOHANG);
            // With WNOHANG, 0 means still running. An error means there is nothing left to collect
            // for this pid, so it is dropped as well rather than asked about at each pass.
            if (r == *it || r < 0) {
                if (r == *it && WIFEXITED(status) && WEXITSTATUS(status) != 0)
                    logWarn("xdg-open ended with status " + std::to_string(WEXITSTATUS(status)));
                it = children_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Expects output pixels, not window units: mouse positions must go through windowToOutput
    // first. The letterbox is then taken out, giving the engine content points.
    void touchAt(TouchPhase ph, double wx, double wy) {
        if (!engine_ || !renderer_) return;
        SDL_FPoint p = renderer_->outputToContent(wx, wy);
        engine_->input().touch(ph, p.x, p.y);
        emptyGraveyard();
    }
    // Window coordinates (as SDL reports mouse positions) -> output pixels (they differ on HiDPI).
    void windowToOutput(double& x, double& y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // With a window 960 units wide and an output of 1920 pixels, x = 100 becomes 200. A window
        // of zero size leaves the point as it is instead of dividing by zero.
        if (ww > 0 && wh > 0) {
            x = x * windowWidth() / ww;
            y = y * windowHeight() / wh;
        }
    }
    // Escape shares the name "back" with the Android-style back key, so the game handles both
    // alike. Keys outside the list get SDL's own name in lower case, such as "space" or "a".
    static std::string keyName(SDL_Keycode k) {
        switch (k) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                return "back";
            case SDLK_VOLUMEUP:
                return "volumeUp";
            case SDLK_VOLUMEDOWN:
                return "volumeDown";
            case SDLK_MENU:
                return "menu";
            case SDLK_AC_SEARCH:
                return "search";
            default:
                break;
        }
        std::string n = SDL_GetKeyName(k);
        // The cast to unsigned char matters for names with non-ASCII bytes: tolower is undefined
        // for negative values.
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return n;
    }

    // One flag for each stage of start-up that succeeded, so the destructor closes exactly what
    // was opened.
    bool videoOk_ = false, audioSub_ = false, audioOk_ = false;
    SDL_Window* window_ = nullptr;
    // Null unless the audio device opened.
    std::unique_ptr<sdl::SoundDecoder> decoder_;
    std::vector<pid_t> children_;
    // This and fingerDown_ are never both true: a press of one kind is ignored while the other is
    // held, so the engine sees a single touch from Began to Ended.
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    // Meaningful only while fingerDown_ is set; 0 is no marker for "none".
    SDL_FingerID finger_ = 0;
    bool canWaitForEvents_ = true;
    bool hidden_ = false;  // minimised or hidden: nothing is drawn
    bool redraw_ = true;   // exposed, resized or changed mode since the last frame
    bool remember_ = true;
    std::string statePath_;
    // The last geometry seen while neither fullscreen, minimised nor maximised; its fullscreen
    // field is filled in only on saving.
    sdl::WindowState windowed_;
};

// Draws a fresh frame and reads it back before presenting, since the contents of the back buffer
// are undefined after SDL_RenderPresent. The frame is presented even if reading or writing failed.
bool WindowBackend::screenshot(const std::string& pngPath) {
    if (!sdl_) return false;
    drawTree();
    int w = windowWidth(), h = windowHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              sdl::writePngFile(s, pngPath);
    if (!ok) logError("cannot write the screenshot " + pngPath);
    SDL_FreeSurface(s);
    SDL_RenderPresent(sdl_);
    return ok;
}

// Waits up to timeoutMs for something to happen, then handles everything queued; zero or less only
// empties the queue. Returns false once the window is to close.
bool WindowBackend::waitAndPump(double timeoutMs) {
    reportDecodeFailures();
    reapChildren();
    SDL_Event ev;
    bool open = true;
    if (timeoutMs > 0) {
        // Rounded up so that a wait of 0.3 ms becomes 1 ms; cut down to 0 it would make the caller
        // spin.
        const Uint32 ms = static_cast<Uint32>(std::ceil(timeoutMs));
        if (canWaitForEvents_) {
            // This call takes the event off the queue, so it has to be handled here; the polling
            // below will not see it again.
            if (SDL_WaitEventTimeout(&ev, static_cast<int>(ms))) open = handleEvent(ev);
        } else {
            const Uint64 end = SDL_GetTicks64() + ms;
            // Sleeps in slices of at most 50 ms, so a 120 ms wait is about 50, 50 and 20. The
            // check only peeks, leaving the event for the polling below, and it needs the pump
            // first because SDL_PeepEvents does not gather new events itself.
            for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
                SDL_PumpEvents();
                if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) break;
                SDL_Delay(static_cast<Uint32>(std::min<Uint64>(end - now, 50)));
            }
        }
    }
    while (SDL_PollEvent(&ev)) open = handleEvent(ev) && open;
    // A close request does not cut the polling short: later events are still handled, and none of
    // them can turn open back to true.
    return open;
}

bool WindowBackend::handleEvent(const SDL_Event& ev) {
    bool open = true;
    {
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        hidden_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        hidden_ = false;
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Does nothing in fullscreen, so the display's size never replaces the
                        // remembered one.
                        rememberWindowed();
                        outputChanged();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        rememberWindowed();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                if (fingerDown_) break;
                mouseDown_ = true;
                {
                    double x = ev.button.x, y = ev.button.y;
                    windowToOutput(x, y);
                    touchAt(TouchPhase::Began, x, y);
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement without a held button is no touch, so hovering never reaches the
                // engine.
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                {
                    double x = ev.motion.x, y = ev.motion.y;
                    windowToOutput(x, y);
                    touchAt(TouchPhase::Moved, x, y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release whose press was ignored, for example because a finger was down, is
                // dropped too, so no Ended arrives without its Began.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                    !mouseDown_)
                    break;
                mouseDown_ = false;
                {
                    double x = ev.button.x, y = ev.button.y;
                    windowToOutput(x, y);
                    touchAt(TouchPhase::Ended, x, y);
                }
                break;
            case SDL_FINGERDOWN:
                if (fingerDown_ || mouseDown_) break;  // one touch at a time
                fingerDown_ = true;
                finger_ = ev.tfinger.fingerId;
                // Finger positions run from 0 to 1 across the window, so they scale straight to
                // output pixels: 0.5 of 1920 is 960. windowToOutput would scale them a second
                // time.
                touchAt(TouchPhase::Began, ev.tfinger.x * windowWidth(), ev.tfinger.y * windowHeight());
                break;
            case SDL_FINGERMOTION:
                // Further fingers are ignored until the first one lifts.
                if (!fingerDown_ || ev.tfinger.fingerId != finger_) break;
                touchAt(TouchPhase::Moved, ev.tfinger.x * windowWidth(), ev.tfinger.y * windowHeight());
                break;
            case SDL_FINGERUP:
                if (!fingerDown_ || ev.tfinger.fingerId != finger_) break;
                fingerDown_ = false;
                touchAt(TouchPhase::Ended, ev.tfinger.x * windowWidth(), ev.tfinger.y * windowHeight());
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key gives the game one "down", and F11 held down does not flip the
                // mode back and forth.
                if (ev.key.repeat) break;
                const SDL_Keycode k = ev.key.keysym.sym;
                const bool enter = k == SDLK_RETURN || k == SDLK_KP_ENTER;
                if (k == SDLK_F11 || (enter && (ev.key.keysym.mod & KMOD_ALT))) {
                    if (ev.type == SDL_KEYDOWN) toggleFullscreen();
                    break;  // the window's own key: the game never sees it
                }
                if (!engine_) break;
                engine_->key(KeyEvent{ev.type == SDL_KEYDOWN ? "down" : "up", keyName(k)});
                break;
            }
            default:
                break;
        }
    }
    return open;
}

}  // namespace

// Gives nullptr when there is no window or renderer; the half-built backend is destroyed on return
// and releases what it had opened.
std::unique_ptr<Backend> makeSdlBackend(const BackendOptions& opt) {
    auto b = std::make_unique<WindowBackend>(opt);
    if (!b->ok()) return nullptr;
    return b;
}

int runWindowLoop(Engine& e, Backend& b) {
    // Only a backend that also implements LoopHost can drive the frame loop; any other is refused
    // with exit code 1.
    auto* host = dynamic_cast<LoopHost*>(&b);
    if (!host) {
        logError("the window loop needs the window backend");
        return 1;
    }
    return runFrameLoop(e, *host);
}

}  // namespace eng
