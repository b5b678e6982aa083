#include "driver/web/web_backend.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "driver/font.hpp"
#include "driver/frame_changes.hpp"
#include "driver/frame_rgb.hpp"
#include "driver/screen_buttons.hpp"
#include "driver/screen_pictures.hpp"
#include "driver/screen_text.hpp"
#include "driver/web/web_keys.hpp"
#include "driver/web/web_pointer.hpp"

namespace {

// The page's side: a frame into the canvas, the canvas's size and the
// pointer's look. `Module.vodPage` is the page's own object (see the page).
// A frame is the whole screen's pixels, of which only the area given
// (x, y, w, h) differs from what the canvas shows.
// NOLINTBEGIN
EM_JS(void, page_draw_frame,
      (const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
          Module.vodPage.drawFrame(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                   width, height, x, y, w, h);
      });
EM_JS(void, page_set_mode, (int width, int height, int y_factor),
      { Module.vodPage.setMode(width, height, y_factor); });
// The screen's text, one line a row joined by newlines; its buttons: five
// numbers each (row, column, width in cells, focused, the rows of its
// picture above it) and a name each (empty: the caption says it); and the
// boxes and windows open, oldest first: five numbers each (row, column,
// rows, columns, serial); and the pictures, whose cells the lines hold as
// blanks: two numbers each (the row and column where it is named) and a
// name each; and the pictures' hotspots: four numbers each (the row and
// column of the cell it is named on, the pixel a press works it at) and a
// name each.
EM_JS(void, page_show_text,
      (const char* lines, const int* buttons, const char* const* names, int button_count,
       const int* areas, int area_count, const int* pictures, const char* const* picture_names,
       int picture_count, const int* hotspots, const char* const* hotspot_names, int hotspot_count),
      {
          if (!Module.vodPage.showText) return;
          var found = [];
          for (var i = 0; i < button_count; ++i) {
              var at = (buttons >> 2) + 5 * i;
              found.push({
                  row : HEAP32[at],
                  col : HEAP32[at + 1],
                  width : HEAP32[at + 2],
                  focused : HEAP32[at + 3] != 0,
                  pictureRows : HEAP32[at + 4],
                  name : UTF8ToString(HEAPU32[(names >> 2) + i])
              });
          }
          var open = [];
          for (var j = 0; j < area_count; ++j) {
              var a = (areas >> 2) + 5 * j;
              open.push({
                  row : HEAP32[a],
                  col : HEAP32[a + 1],
                  rows : HEAP32[a + 2],
                  cols : HEAP32[a + 3],
                  serial : HEAP32[a + 4]
              });
          }
          var shown = [];
          for (var k = 0; k < picture_count; ++k) {
              var p = (pictures >> 2) + 2 * k;
              shown.push({
                  row : HEAP32[p],
                  col : HEAP32[p + 1],
                  name : UTF8ToString(HEAPU32[(picture_names >> 2) + k])
              });
          }
          var spots = [];
          for (var h = 0; h < hotspot_count; ++h) {
              var q = (hotspots >> 2) + 4 * h;
              spots.push({
                  row : HEAP32[q],
                  col : HEAP32[q + 1],
                  x : HEAP32[q + 2],
                  y : HEAP32[q + 3],
                  name : UTF8ToString(HEAPU32[(hotspot_names >> 2) + h])
              });
          }
          Module.vodPage.showText(UTF8ToString(lines).split('\n'), found, open, shown, spots);
      });
EM_JS(void, page_set_title, (const char* title), { Module.vodPage.setTitle(UTF8ToString(title)); });
EM_JS(void, page_listening, (), { Module.vodPage.ready(); });
// The screen's place in the page's viewport: left, top, width, height (the
// canvas's, unless the page tells it apart).
EM_JS(void, page_canvas_rect, (double* out), {
    var r = Module.vodPage.screenRect ? Module.vodPage.screenRect()
                                      : document.getElementById('screen').getBoundingClientRect();
    HEAPF64.set([ r.left, r.top, r.width, r.height ], out >> 3);
});
EM_JS(void, page_show_pointer, (int shown), { Module.vodPage.showPointer(shown != 0); });
EM_JS(void, page_wake, (), {
    if (Module.vodWake) Module.vodWake();
});
// Hands the browser its event loop until page_wake() or the time is up.
EM_ASYNC_JS(void, page_wait, (int timeout_ms), {
    await new Promise(function(resolve) {
        Module.vodWake = resolve;
        if (timeout_ms >= 0) setTimeout(resolve, timeout_ms);
    });
    Module.vodWake = null;
});
// NOLINTEND

// Names for the page, as UTF-8 strings it reads through an array of their
// addresses.
class PageNames {
public:
    void add(const std::string& cp437) { texts_.push_back(vod::cp437_to_utf8(cp437)); }
    const char* const* pointers() {
        pointers_.clear();
        for (const std::string& text : texts_) pointers_.push_back(text.c_str());
        return pointers_.data();
    }
    int count() const { return static_cast<int>(texts_.size()); }

private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};

bool waiting_for_input = false;
// The length of the backend's queue, kept outside the class so that vod_page_idle can read it
// without an object.
std::size_t pending_inputs = 0;

}  // namespace

// For the page's script: 1 when the program waits and has taken all its input. The queue must be
// tested too, since waiting_for_input stays true from the wake until wait_input runs again.
extern "C" EMSCRIPTEN_KEEPALIVE int vod_page_idle() {
    return waiting_for_input && pending_inputs == 0 ? 1 : 0;
}

namespace vod {
namespace {

// Must name the same element that page_canvas_rect measures.
constexpr const char* canvas_target = "#screen";

class WebBackend final : public Backend {
public:
    WebBackend() {
        listen(this);
        set_mode(640, 480);
        page_listening();
    }

    // The page's runtime outlives the program: once the backend is gone no
    // event of the page may reach it, so every callback goes with it, and
    // no input is waiting any longer.
    ~WebBackend() override {
        listen(nullptr);
        pending_inputs = 0;
    }

    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void set_mode(int width_px, int height_px) override {
        if (width_px <= 0 || height_px <= 0) return;
        width_px_ = width_px;
        height_px_ = height_px;
        // Only the 200-line mode has pixels so much taller than wide.
        const int y_factor = width_px >= 3 * height_px ? 2 : 1;
        rgba_.assign(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) * 4,
                     0);
        // The canvas is cleared with its new size.
        drawn_.forget();
        page_set_mode(width_px, height_px, y_factor);
    }

    void present(const ScreenView& screen) override {
        if (!screen.framebuffer || !screen.palette) return;
        const Framebuffer& fb = *screen.framebuffer;
        if (fb.width_px() != width_px_ || fb.height_px() != height_px_)
            set_mode(fb.width_px(), fb.height_px());
        // Only what changed is converted and put on the canvas; a screen
        // presented again unchanged (before each wait) costs the page
        // nothing.
        const FrameArea changed = drawn_.changed_area(fb, *screen.palette);
        if (changed.empty()) return;
        planar_to_rgba(fb, *screen.palette, changed, rgba_.data());
        drawn_.drawn(fb, *screen.palette);
        page_draw_frame(rgba_.data(), width_px_, height_px_, changed.x_px, changed.y_px,
                        changed.width_px, changed.height_px);
        // Its text follows once the program waits with nothing left to do
        // (see wait_input), not for every frame an input draws on its way:
        // reading the text off the screen takes longer than a frame.
        // The view holds only while it is presented: what it names beside
        // the driver's own screen, pixels and font is kept here until then.
        text_buttons_.assign(screen.named_buttons.begin(), screen.named_buttons.end());
        text_areas_.assign(screen.open_areas.begin(), screen.open_areas.end());
        text_screen_ = screen;
        text_screen_.title = {};
        text_screen_.named_buttons = text_buttons_;
        text_screen_.open_areas = text_areas_;
        text_behind_ = true;
    }

    InputEvent wait_input(int timeout_ms) override {
        const double deadline = emscripten_get_now() + std::max(0, timeout_ms);
        for (;;) {
            if (!ready_.empty()) {
                InputEvent e = ready_.front();
                ready_.pop_front();
                pending_inputs = ready_.size();
                if (e.type != InputEvent::Type::key) pointer_ = PixelPoint{e.x_px, e.y_px};
                return e;
            }
            int wait_ms = -1;
            if (timeout_ms >= 0) {
                const double left = deadline - emscripten_get_now();
                if (left <= 0) return InputEvent{};
                wait_ms = static_cast<int>(left) + 1;
            }
            if (text_behind_) {
                text_behind_ = false;
                show_text(text_screen_);
            }
            waiting_for_input = true;
            page_wait(wait_ms);
            waiting_for_input = false;
        }
    }

    void show_pointer(bool shown) override { page_show_pointer(shown ? 1 : 0); }

    PixelPoint pointer_position() const override { return pointer_; }

    // A string_view need not end in a zero byte, which UTF8ToString looks for.
    void set_title(std::string_view title) override { page_set_title(std::string(title).c_str()); }

private:
    // The screen's text and buttons for the page's text of the screen, as
    // the script's `screen` reads them, but for the pictures: their cells
    // are blanks, and each is named instead, its hotspots buttons.
    static void show_text(const ScreenView& screen) {
        const std::vector<ScreenButton> found = find_screen_buttons(screen);
        const PictureReading reading = read_screen_without_pictures(screen, found);
        std::string lines;
        for (std::size_t i = 0; i < reading.rows.size(); ++i) {
            if (i > 0) lines += '\n';
            lines += cp437_to_utf8(reading.rows[i]);
        }
        std::vector<int> buttons;
        PageNames button_names;
        for (const ScreenButton& b : found) {
            buttons.insert(buttons.end(),
                           {b.row, b.col, b.width_cols, b.focused ? 1 : 0, b.picture_rows});
            button_names.add(b.name);
        }
        std::vector<int> areas;
        for (const OpenArea& a : screen.open_areas)
            areas.insert(areas.end(),
                         {a.row, a.col, a.rows, a.cols, static_cast<int>(a.serial & 0x7FFFFFFF)});
        std::vector<int> pictures;
        PageNames picture_names;
        for (const PictureText& p : reading.pictures) {
            pictures.insert(pictures.end(), {p.row, p.col});
            picture_names.add(p.name);
        }
        std::vector<int> hotspots;
        PageNames hotspot_names;
        for (const HotspotText& h : reading.hotspots) {
            hotspots.insert(hotspots.end(), {h.row, h.col, h.x_px, h.y_px});
            hotspot_names.add(h.name);
        }
        page_show_text(lines.c_str(), buttons.data(), button_names.pointers(), button_names.count(),
                       areas.data(), static_cast<int>(areas.size() / 5), pictures.data(),
                       picture_names.pointers(), picture_names.count(), hotspots.data(),
                       hotspot_names.pointers(), hotspot_names.count());
    }

    // Every callback of the page, given `self`, or all removed (nullptr).
    static void listen(WebBackend* self) {
        const auto key = self ? on_key : nullptr;
        const auto mouse = self ? on_mouse : nullptr;
        const auto touch = self ? on_touch : nullptr;
        const auto focus = self ? on_blur : nullptr;
        const auto visibility = self ? on_visibility : nullptr;
        const char* const window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
        emscripten_set_keydown_callback(window, self, true, key);
        emscripten_set_keyup_callback(window, self, true, key);
        emscripten_set_mousedown_callback(canvas_target, self, true, mouse);
        emscripten_set_mouseup_callback(window, self, true, mouse);
        emscripten_set_mousemove_callback(window, self, true, mouse);
        emscripten_set_touchstart_callback(canvas_target, self, true, touch);
        emscripten_set_touchmove_callback(canvas_target, self, true, touch);
        emscripten_set_touchend_callback(canvas_target, self, true, touch);
        emscripten_set_touchcancel_callback(canvas_target, self, true, touch);
        emscripten_set_blur_callback(window, self, true, focus);
        emscripten_set_visibilitychange_callback(self, true, visibility);
    }

    // The page has lost the keyboard and the pointer: whatever is held is
    // let go, as the user will let it go where the page does not see it.
    // A button or finger held is released where the pointer was last.
    void release_held() {
        keys_.release_all();
        if (button_down_ || finger_ >= 0) {
            InputEvent e;
            e.type = InputEvent::Type::release;
            e.x_px = last_pointer_.x_px;
            e.y_px = last_pointer_.y_px;
            add(e);
        }
        button_down_ = false;
        finger_ = -1;
    }

    static EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* self_ptr) {
        static_cast<WebBackend*>(self_ptr)->release_held();
        return EM_FALSE;
    }

    static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event,
                                 void* self_ptr) {
        if (event->hidden) static_cast<WebBackend*>(self_ptr)->release_held();
        return EM_FALSE;
    }

    // The event is queued before the wake, so that wait_input finds it when it resumes.
    void add(const InputEvent& e) {
        ready_.push_back(e);
        pending_inputs = ready_.size();
        page_wake();
    }

    void add_key(KeyPair pair) {
        InputEvent e;
        e.type = InputEvent::Type::key;
        e.key = pair;
        add(e);
    }

    // A place in the page's viewport -> the screen pixel under it (see
    // web_pointer.hpp).
    void add_pointer(InputEvent::Type type, long client_x, long client_y) {
        double rect[4] = {};
        page_canvas_rect(rect);
        const std::optional<PixelPoint> at = screen_pixel_at(
            PageBox{rect[0], rect[1], rect[2], rect[3]}, static_cast<double>(client_x),
            static_cast<double>(client_y), width_px_, height_px_);
        if (!at) return;
        InputEvent e;
        e.type = type;
        e.x_px = at->x_px;
        e.y_px = at->y_px;
        last_pointer_ = *at;
        add(e);
    }

    static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* self_ptr) {
        auto* self = static_cast<WebBackend*>(self_ptr);
        PageKey key;
        key.code = event->code;
        key.key = event->key;
        key.shift = event->shiftKey != 0;
        key.ctrl = event->ctrlKey != 0;
        key.alt = event->altKey != 0;
        key.repeat = event->repeat != 0;
        // The page's own key: it goes to the page's script, which takes it.
        if (is_full_screen_key(key)) return EM_FALSE;
        // The browser's own keys (reload, close the tab) stay the browser's.
        if (is_browser_shortcut(key)) return EM_FALSE;
        const PageKeyTranslator::Result result =
            type == EMSCRIPTEN_EVENT_KEYDOWN ? self->keys_.key_down(key) : self->keys_.key_up(key);
        for (const KeyPair pair : result.pairs) self->add_key(pair);
        return result.used ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void* self_ptr) {
        auto* self = static_cast<WebBackend*>(self_ptr);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            self->add_pointer(InputEvent::Type::motion, event->clientX, event->clientY);
            return EM_FALSE;
        }
        // Button 0 is the main one; the others are left to the browser.
        if (event->button != 0) return EM_FALSE;
        // A press on the canvas, and its release wherever it happens.
        const bool press = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        // Releases come from the whole window, so one whose press was not on the canvas is passed
        // over.
        if (!press && !self->button_down_) return EM_FALSE;
        self->button_down_ = press;
        self->add_pointer(press ? InputEvent::Type::press : InputEvent::Type::release,
                          event->clientX, event->clientY);
        return EM_TRUE;
    }

    // The first finger is the pointer: it moves there and presses, and
    // lifting it releases.
    static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* self_ptr) {
        auto* self = static_cast<WebBackend*>(self_ptr);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& t = event->touches[i];
            if (!t.isChanged) continue;
            // While one finger is followed, the others are passed over.
            const bool first = self->finger_ < 0 || t.identifier == self->finger_;
            if (!first) continue;
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    self->finger_ = t.identifier;
                    // The motion goes first, so that the pointer is in place when the press
                    // arrives, as with a mouse.
                    self->add_pointer(InputEvent::Type::motion, t.clientX, t.clientY);
                    self->add_pointer(InputEvent::Type::press, t.clientX, t.clientY);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    self->add_pointer(InputEvent::Type::motion, t.clientX, t.clientY);
                    break;
                // A cancelled touch releases as well, so that the press does not stay open.
                default:
                    self->finger_ = -1;
                    self->add_pointer(InputEvent::Type::release, t.clientX, t.clientY);
                    break;
            }
        }
        // No mouse events made up from the touch as well.
        return EM_TRUE;
    }

    int width_px_ = 0;
    int height_px_ = 0;
    DrawnFrame drawn_;                // what the canvas shows
    std::vector<std::uint8_t> rgba_;  // its pixels
    ScreenView text_screen_;          // drawn last, its text not yet shown
    std::vector<NamedButton> text_buttons_;
    std::vector<OpenArea> text_areas_;
    bool text_behind_ = false;
    std::deque<InputEvent> ready_;
    PixelPoint pointer_{};       // as the player last took it
    PixelPoint last_pointer_{};  // as the page last gave it
    PageKeyTranslator keys_;
    // The identifier of the touch being followed, -1 for none.
    long finger_ = -1;
    bool button_down_ = false;
};

}  // namespace

// Building the backend already registers the callbacks and sets the canvas to 640 x 480.
std::unique_ptr<Backend> make_web_backend() {
    return std::make_unique<WebBackend>();
}

}  // namespace vod
