// The SDL2 window backend.
//
// present() turns the planar framebuffer into XRGB pixels of a streaming
// texture, one plane byte (eight pixels) at a time through a table that
// spreads a byte's bits into eight colour-index nibbles, and only when the
// pixels or colours differ from the frame shown last. The renderer's logical
// size does the integer scaling and letterboxing, and SDL maps pointer
// events back to logical coordinates by itself; the backend only undoes the
// doubled lines of the 640 x 200 mode.
//
// With a script, a wait first drains the SDL events pending. When none is
// left it behaves like the headless backend (one Type::none, then the next
// scripted event), except that the scripted event is pushed as SDL events
// and comes back through the same translation as a user's input.

#include "driver/sdl/sdl_backend.hpp"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "driver/frame_rgb.hpp"
#include "driver/script_feed.hpp"
#include "driver/sdl/sdl_keys.hpp"
#include "driver/sdl/window_icon.hpp"
#include "os/environment.hpp"

namespace vod {

namespace {

class SdlBackend final : public Backend {
public:
    SdlBackend(int scale, std::optional<Script> script) : scale_request_(scale) {
        if (script) feed_.emplace(std::move(*script), std::cerr);
    }
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool open(std::string& error);

    void set_mode(int width_px, int height_px) override;
    void present(const ScreenView& screen) override;
    InputEvent wait_input(int timeout_ms) override;
    void show_pointer(bool shown) override;
    PixelPoint pointer_position() const override { return pointer_; }
    void set_title(std::string_view title) override;
    void lend_display(bool lent) override;
    bool interrupt_requested(int timeout_ms) override;

private:
    void handle(const SDL_Event& event);
    void add_key(std::optional<KeyPair> key);
    void add_pointer(InputEvent::Type type, int logical_x, int logical_y);
    void inject(const InputEvent& event);
    void render();
    int fitting_scale() const;

    int scale_request_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool video_started_ = false;
    int width_px_ = 0;
    int height_px_ = 0;
    int y_factor_ = 1;  // 2 when the lines are shown twice
    bool fullscreen_ = false;

    ShownScreen shown_;
    KeyTranslator keys_;
    std::deque<InputEvent> ready_;
    PixelPoint pointer_{};

    std::optional<ScriptFeed> feed_;
};

SdlBackend::~SdlBackend() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out also ends what SDL started for itself (its D-Bus
    // connection among others).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The designer's own icon on its window; a window without it is left with
// the window system's (nothing fails for it).
void set_window_icon(SDL_Window* window) {
    const std::span<const std::uint8_t> png = window_icon_png();
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels,
                              4),
        stbi_image_free);
    if (!pixels) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool SdlBackend::open(std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The window's class (X11) and application ID (Wayland) are the desktop
    // entry's ID, so that a dock puts the window with its launcher. SDL
    // reads them when its video starts; a class the user set stays.
    for (const char* setting : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"})
        if (!get_environment(setting)) set_environment(setting, window_class);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    video_started_ = true;
    // With no display to reach, SDL falls back on a driver that draws into
    // memory, where nobody sees the window and no key ever comes. Unless
    // one was asked for by name, that is no window at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driver_name = driver != nullptr ? driver : "";
    if ((driver_name == "offscreen" || driver_name == "dummy") &&
        SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        error = "cannot open a window: no display was found";
        return false;
    }
    window_ = SDL_CreateWindow("vod", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    set_window_icon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    set_mode(640, 480);
    if (!texture_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

int SdlBackend::fitting_scale() const {
    const int logical_w = width_px_;
    const int logical_h = height_px_ * y_factor_;
    SDL_Rect usable{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (logical_w <= 0 || logical_h <= 0 ||
        SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) {
        return 1;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        usable.w -= left + right;
        usable.h -= top + bottom;
    }
    return std::max(1, std::min(usable.w / logical_w, usable.h / logical_h));
}

void SdlBackend::set_mode(int width_px, int height_px) {
    if (width_px <= 0 || height_px <= 0) return;
    width_px_ = width_px;
    height_px_ = height_px;
    // Only the 200-line mode has pixels so much taller than wide.
    y_factor_ = width_px >= 3 * height_px ? 2 : 1;
    const int logical_h = height_px * y_factor_;

    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width_px, height_px);
    SDL_RenderSetLogicalSize(renderer_, width_px, logical_h);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    SDL_SetWindowMinimumSize(window_, width_px, logical_h);
    if (!fullscreen_) {
        int scale = scale_request_ > 0 ? scale_request_ : fitting_scale();
        SDL_SetWindowSize(window_, width_px * scale, logical_h * scale);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    shown_ = ShownScreen{};
}

void SdlBackend::present(const ScreenView& screen) {
    if (!screen.framebuffer || !screen.palette || shown_.same_as(screen)) return;
    const Framebuffer& fb = *screen.framebuffer;
    if (fb.width_px() != width_px_ || fb.height_px() != height_px_) {
        set_mode(fb.width_px(), fb.height_px());
    }
    shown_.assign(screen);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture_ && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        planar_to_xrgb(fb, *screen.palette, static_cast<std::uint32_t*>(pixels),
                       pitch / static_cast<int>(sizeof(std::uint32_t)));
        SDL_UnlockTexture(texture_);
    }
    render();
}

void SdlBackend::render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::show_pointer(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::add_key(std::optional<KeyPair> key) {
    if (!key) return;
    InputEvent e;
    e.type = InputEvent::Type::key;
    e.key = *key;
    ready_.push_back(e);
}

void SdlBackend::add_pointer(InputEvent::Type type, int logical_x, int logical_y) {
    InputEvent e;
    e.type = type;
    // The letterbox bars lie outside the screen: they count as its edge.
    e.x_px = std::clamp(logical_x, 0, std::max(0, width_px_ - 1));
    e.y_px = std::clamp(logical_y / y_factor_, 0, std::max(0, height_px_ - 1));
    ready_.push_back(e);
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: {
            // The driver's wait decides what a close means there.
            InputEvent close;
            close.type = InputEvent::Type::close;
            ready_.push_back(close);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                render();
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            const bool enter =
                key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
            auto pair = keys_.key_down(key_press_of(key));
            if (enter && (key.mod & KMOD_ALT) != 0) {
                if (!event.key.repeat) {
                    fullscreen_ = !fullscreen_;
                    SDL_SetWindowFullscreen(window_,
                                            fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                break;
            }
            add_key(pair);
            break;
        }
        case SDL_KEYUP:
            add_key(keys_.key_up(key_press_of(event.key.keysym)));
            break;
        case SDL_TEXTINPUT:
            for (KeyPair pair : keys_.text(event.text.text)) add_key(pair);
            break;
        case SDL_MOUSEMOTION:
            add_pointer(InputEvent::Type::motion, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                add_pointer(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::press
                                                              : InputEvent::Type::release,
                            event.button.x, event.button.y);
            }
            break;
        default:
            break;
    }
}

InputEvent SdlBackend::wait_input(int timeout_ms) {
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(0, timeout_ms));
    for (;;) {
        if (!ready_.empty()) {
            InputEvent e = ready_.front();
            ready_.pop_front();
            if (e.type != InputEvent::Type::key && e.type != InputEvent::Type::close)
                pointer_ = PixelPoint{e.x_px, e.y_px};
            return e;
        }
        SDL_Event event;
        if (feed_) {
            if (SDL_PollEvent(&event)) {
                handle(event);
                continue;
            }
            const ScriptFeed::Step step = feed_->next(shown_.view());
            if (step.kind == ScriptFeed::StepKind::tick) return InputEvent{};
            inject(step.event);
            continue;
        }
        int got = 0;
        if (timeout_ms < 0) {
            got = SDL_WaitEvent(&event);
        } else {
            const Uint64 now = SDL_GetTicks64();
            if (now >= deadline) return InputEvent{};
            got = SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now));
        }
        if (!got) {
            if (timeout_ms >= 0) return InputEvent{};
            continue;
        }
        handle(event);
    }
}

void SdlBackend::set_title(std::string_view title) {
    if (!window_) return;
    // The title is UTF-8, but the X11 window system converts it through the
    // character type of the C locale, and the designer runs in the "C" one:
    // a title with a character beyond ASCII (the dash of a hotspot's
    // rectangle) would never reach the window. A UTF-8 character type for
    // just this call gets every title there; the designer's own locale stays.
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = was != nullptr ? was : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
    SDL_SetWindowTitle(window_, std::string(title).c_str());
    std::setlocale(LC_CTYPE, kept.c_str());
}

void SdlBackend::lend_display(bool lent) {
    if (!window_) return;
    // The window stays while the other program runs, showing what the
    // program drew for that time, so that the user can end a program that
    // does not end by itself from it (interrupt_requested).
    if (lent) {
        render();
        return;
    }
    SDL_RaiseWindow(window_);
    // Keys and clicks meant for the other program are not the user's
    // answer to this one.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    ready_.clear();
    render();
}

bool SdlBackend::interrupt_requested(int timeout_ms) {
    if (feed_ && feed_->take_interrupt()) return true;
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(0, timeout_ms));
    SDL_Event event;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline) return false;
        if (!SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now))) return false;
        switch (event.type) {
            case SDL_QUIT:
                return true;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    render();
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_c && (event.key.keysym.mod & KMOD_CTRL) != 0)
                    return true;
                break;
            default:
                break;
        }
    }
}

void SdlBackend::inject(const InputEvent& scripted) {
    const Uint32 window_id = SDL_GetWindowID(window_);
    auto push = [](SDL_Event& e) { return SDL_PushEvent(&e) == 1; };
    bool pushed = true;
    if (scripted.type == InputEvent::Type::key) {
        auto stroke = stroke_for(scripted.key);
        if (!stroke) {
            // A pair no keyboard can send (a raw pair of the script) is
            // handed over as it is.
            ready_.push_back(scripted);
            return;
        }
        SDL_Event e{};
        if (stroke->has_key) {
            e.type = SDL_KEYDOWN;
            e.key.windowID = window_id;
            e.key.state = SDL_PRESSED;
            e.key.keysym = keysym_of(stroke->key);
            pushed = push(e) && pushed;
        }
        if (!stroke->text.empty()) {
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            t.text.windowID = window_id;
            std::strncpy(t.text.text, stroke->text.c_str(), sizeof(t.text.text) - 1);
            pushed = push(t) && pushed;
        }
        if (stroke->has_key) {
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            pushed = push(e) && pushed;
        }
    } else {
        // Screen pixel -> window coordinates through the current scaling,
        // aimed inside the scaled pixel so that SDL's mapping back to
        // logical coordinates cannot round into its neighbour.
        int window_x = 0;
        int window_y = 0;
        SDL_RenderLogicalToWindow(renderer_, static_cast<float>(scripted.x_px) + 0.5F,
                                  static_cast<float>(scripted.y_px * y_factor_) + 0.5F, &window_x,
                                  &window_y);
        SDL_Event e{};
        if (scripted.type != InputEvent::Type::release) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = window_id;
            e.motion.x = window_x;
            e.motion.y = window_y;
            pushed = push(e) && pushed;
        }
        if (scripted.type != InputEvent::Type::motion) {
            SDL_Event b{};
            const bool press = scripted.type == InputEvent::Type::press;
            b.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            b.button.windowID = window_id;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = press ? SDL_PRESSED : SDL_RELEASED;
            b.button.clicks = 1;
            b.button.x = window_x;
            b.button.y = window_y;
            pushed = push(b) && pushed;
        }
    }
    if (!pushed) {
        std::cerr << "cannot inject a scripted event: " << SDL_GetError() << "\n";
        throw RunEnded{1};
    }
}

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(int scale, const std::string& script_path,
                                          std::string& error) {
    std::optional<Script> script;
    if (!script_path.empty()) {
        script = load_script(script_path, error);
        if (!script) return nullptr;
    }
    auto backend = std::make_unique<SdlBackend>(scale, std::move(script));
    if (!backend->open(error)) return nullptr;
    return backend;
}

}  // namespace vod
