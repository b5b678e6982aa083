#pragma once
// The seam below the display driver: where pixels go and input comes from.
// The driver owns the framebuffer and palette and calls present() before it
// waits; a backend only shows them and hands back input events. Three
// backends exist: the SDL2 window (driver/sdl), the headless script
// (driver/script) and, in the player compiled for the browser, the page's
// canvas (driver/web).

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "driver/framebuffer.hpp"
#include "driver/geometry.hpp"
#include "driver/keys.hpp"
#include "driver/palette.hpp"

namespace vod {

class Font;

// A button a screen has named for those who cannot see it, where its
// caption cells alone do not say what it does (an icon's button): the
// button's caption cells, the name, and the rows right above the caption
// that are the button's picture (its cells hold no text).
struct NamedButton {
    int row = 0;
    int col = 0;
    int width_cols = 0;
    std::string name;  // code page 437
    int picture_rows = 0;
};

// A box or window the driver has open, by its cells. `serial` grows with
// every one opened, so that one opened in the place of another is told
// apart from it.
struct OpenArea {
    int row = 0;
    int col = 0;
    int rows = 0;
    int cols = 0;
    std::uint64_t serial = 0;
};

// What a backend may look at when the screen is presented: the pixels, the
// colours they are shown in, and the font (for reading the text back); and
// for those who cannot see it, what the driver knows it drew: the buttons
// it was told the names of, and the boxes and windows open (oldest first).
// A view holds while the screen is presented.
struct ScreenView {
    const Framebuffer* framebuffer = nullptr;
    const Palette* palette = nullptr;
    const Font* font = nullptr;
    int rows = 0;
    int cols = 0;
    std::string_view title;  // the window's title (UTF-8)
    std::span<const NamedButton> named_buttons;
    std::span<const OpenArea> open_areas;
};

struct InputEvent {
    enum class Type : std::uint8_t {
        none,     // nothing within the timeout: the driver's blink tick
        key,      // a key: character and scan code as a keyboard BIOS reports them
        press,    // pointer button pressed at (x_px, y_px)
        release,  // pointer button released at (x_px, y_px)
        motion,   // pointer moved to (x_px, y_px)
        close,    // the user asked that the window be closed
    };
    Type type = Type::none;
    KeyPair key{};
    int x_px = 0;
    int y_px = 0;
};

// Thrown through the driver when the run must end at once: the window was
// closed (and the wait had nothing to lose, or was asked twice), a script
// check failed or the script ran out while input was
// awaited. main() turns it into the exit status.
struct RunEnded {
    int status = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Called when the video mode is set; the framebuffer has the new size.
    virtual void set_mode(int width_px, int height_px) = 0;

    // Shows the screen. Called before every wait and after a wait callback.
    virtual void present(const ScreenView& screen) = 0;

    // Waits for the next input event, at most timeout_ms (negative: no limit)
    // and returns Type::none when the time ran out. The script backend never
    // waits: it returns one Type::none before each scripted input, so that a
    // wait callback runs the same number of times in every run.
    virtual InputEvent wait_input(int timeout_ms) = 0;

    // The pointer (mouse cursor) is shown only between pointer on and off.
    virtual void show_pointer(bool shown) = 0;

    // The current pointer position in screen pixels.
    virtual PixelPoint pointer_position() const = 0;

    // The title of the window (UTF-8), set whenever it changes. A backend
    // without a window of its own has nothing to show it on.
    virtual void set_title(std::string_view /*title*/) {}

    // Another program is given the display while it runs (`lent`), and hands
    // it back when it ends: a window steps aside for it and comes back to
    // the front, without the input that reached it meanwhile.
    virtual void lend_display(bool /*lent*/) {}

    // While the display is lent: waits at most timeout_ms for the user to
    // ask that the other program be ended (the window closed, or Ctrl+C in
    // it) and tells whether that came. Any other input meanwhile is not
    // this program's and is dropped. A script asks it with a Ctrl+C key
    // (0x03:0x2E) as its next command. A backend with no user only lets the
    // time pass.
    virtual bool interrupt_requested(int timeout_ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms > 0 ? timeout_ms : 0));
        return false;
    }
};

}  // namespace vod
