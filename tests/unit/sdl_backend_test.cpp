#include "driver/sdl/sdl_backend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "driver/font.hpp"
#include "driver/frame_rgb.hpp"
#include "driver/snapshot.hpp"
#include "test_fonts.hpp"

// SDL's X11 driver opens a D-Bus connection whose library keeps a buffer
// to the end of the process; Xlib keeps a copy of a window title it was
// given (converted to the locale's encoding) in the same way.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its C name and reads one pattern per line. A leak is
    // ignored when a pattern matches part of a frame in its allocation stack, here the library's
    // file name.
    return "leak:libdbus-1.so\nleak:libX11.so\n";
}

namespace vod {
namespace {

using Type = InputEvent::Type;
using testing_support::distinct_glyph_font;
using testing_support::draw_text;

TEST(SdlFrame, ConversionMatchesThePixelColours) {
    std::mt19937 random(7);
    Framebuffer fb(640, 350);
    for (auto& byte : fb.bits()) byte = static_cast<std::uint8_t>(random());
    Palette palette{};
    for (auto& reg : palette) reg = static_cast<std::uint8_t>(random() & 0x3F);

    const int pitch = 650;  // a texture line may be longer than the picture
    std::vector<std::uint32_t> xrgb(static_cast<std::size_t>(pitch) * 350, 0xDEADBEEF);
    planar_to_xrgb(fb, palette, xrgb.data(), pitch);
    Font font;
    std::vector<std::uint8_t> rgb =
        screen_rgb(ScreenView{&fb, &palette, &font, 43, 80, {}, {}, {}});
    int wrong = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t* want = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
            std::uint32_t expected = (std::uint32_t{want[0]} << 16) | (want[1] << 8) | want[2];
            if (xrgb[static_cast<std::size_t>(y) * pitch + x] != expected) ++wrong;
        }
        if (xrgb[static_cast<std::size_t>(y) * pitch + 640] != 0xDEADBEEF) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

struct Screen {
    Framebuffer framebuffer;
    Palette palette = default_palette();
    Font font = distinct_glyph_font();

    Screen(int width_px, int height_px) : framebuffer(width_px, height_px) {}
    void write(int row, int col, const std::string& text) {
        draw_text(framebuffer, font, row, col, text);
    }
    ScreenView view() const {
        return ScreenView{&framebuffer, &palette, &font, framebuffer.height_px() / 8,
                          80,           {},       {},    {}};
    }
};

// Hints last until SDL is shut down, which the last backend does: they are
// given anew for each one.
std::unique_ptr<Backend> make_backend(int scale, const std::string& script_path,
                                      std::string& error) {
    // Without an X or Wayland display, SDL's offscreen driver still gives a
    // window, a renderer and an event queue.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // The software renderer keeps the system's OpenGL drivers, which leak at
    // exit, out of the sanitizer runs.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Asks SDL not to put the window's surface on the screen through an accelerated renderer,
    // which could bring the OpenGL drivers back in.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The hints must be in place by now, as SDL reads them when it chooses its video driver and
    // renderer.
    return make_sdl_backend(scale, script_path, error);
}

class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture never write the same
        // script.
        script_path_ = testing::TempDir() + "/sdl_backend_test_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".vs";
    }
    // Removing a file that does not exist is no error, so tests that never write a script can
    // share this.
    void TearDown() override { std::filesystem::remove(script_path_); }

    // Writes and closes the script first, since the backend reads it while it is being made. A
    // failure is recorded and null returned, so callers still assert the result before using it.
    std::unique_ptr<Backend> open(int scale, const std::string& script) {
        std::ofstream(script_path_) << script;
        std::string error;
        auto backend = make_backend(scale, script_path_, error);
        if (!backend) ADD_FAILURE() << error;
        return backend;
    }
    // Tries a backend without a script and drops it on return. Since the display is tested apart
    // from the script, a later failure in open() counts as a real one and not as a reason to skip.
    bool can_open_window() {
        std::string error;
        auto probe = make_backend(1, "", error);
        return probe != nullptr;
    }

    // Every event up to the end of the run, and the status it ended with.
    static std::vector<InputEvent> run(Backend& backend, int& status) {
        std::vector<InputEvent> events;
        // Stays -1 if the run has not ended after 1000 waits, so such a run fails the comparison
        // of its status.
        status = -1;
        try {
            for (int i = 0; i < 1000; ++i) events.push_back(backend.wait_input(100));
        } catch (const RunEnded& ended) {
            status = ended.status;
        }
        return events;
    }

    std::string script_path_;
};

SDL_Window* vod_window() {
    // SDL numbers windows from 1 and gives null for an unknown number. The title is the only mark
    // used here, so the window must be looked up before a test renames it.
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w && std::string(SDL_GetWindowTitle(w)) == "vod") return w;
    }
    return nullptr;
}

TEST_F(SdlBackendTest, ScriptedInputRunsThroughTheKeyMapping) {
    if (!can_open_window()) GTEST_SKIP() << "no display can be opened";
    // The accented letter is 0x82 in code page 437 and has no US key, so it must arrive with scan
    // code 0. The click makes two events, which brings the six commands that give input to seven.
    auto backend = open(1,
                        "expect Hi\ntype a\xC3\xA9\nkey Ctrl+Left\nkey Alt\n"
                        "click 100 50\nkey 0x00:0x99\n");
    ASSERT_TRUE(backend);
    Screen screen(640, 480);
    backend->set_mode(640, 480);
    screen.write(1, 1, "Hi");
    backend->present(screen.view());

    int status = 0;
    std::vector<InputEvent> events = run(*backend, status);
    EXPECT_EQ(status, 3);
    // Keep what is not a tick or a pointer move (the window system may add
    // moves of its own).
    std::vector<InputEvent> inputs;
    int ticks = 0;
    for (const auto& e : events) {
        if (e.type == Type::none) ++ticks;
        if (e.type != Type::none && e.type != Type::motion) inputs.push_back(e);
    }
    // One tick comes before each of the seven inputs. Pointer moves are left out of both counts,
    // as their number depends on the window system.
    EXPECT_EQ(ticks, 7);
    ASSERT_EQ(inputs.size(), 7U);
    EXPECT_EQ(inputs[0].key, (KeyPair{'a', 0x1E}));
    EXPECT_EQ(inputs[1].key, (KeyPair{0x82, 0x00}));
    EXPECT_EQ(inputs[2].key, (KeyPair{0x00, 0x73}));
    EXPECT_EQ(inputs[3].key, (KeyPair{0x00, 0x38}));
    EXPECT_EQ(inputs[4].type, Type::press);
    EXPECT_EQ(inputs[4].x_px, 100);
    EXPECT_EQ(inputs[4].y_px, 50);
    EXPECT_EQ(inputs[5].type, Type::release);
    EXPECT_EQ(inputs[5].x_px, 100);
    EXPECT_EQ(inputs[5].y_px, 50);
    EXPECT_EQ(inputs[6].key, (KeyPair{0x00, 0x99}));
    EXPECT_EQ(backend->pointer_position().x_px, 100);
    EXPECT_EQ(backend->pointer_position().y_px, 50);
}

TEST_F(SdlBackendTest, FailedCheckEndsWithStatus1) {
    if (!can_open_window()) GTEST_SKIP() << "no display can be opened";
    // The presented screen is empty, so the check fails at the wait after Enter and Esc is never
    // delivered.
    auto backend = open(1, "key Enter\nexpect Missing\nkey Esc\n");
    ASSERT_TRUE(backend);
    Screen screen(640, 480);
    backend->present(screen.view());
    int status = 0;
    run(*backend, status);
    EXPECT_EQ(status, 1);
}

TEST_F(SdlBackendTest, TwoHundredLinesShowDoubledAndPointersMapBack) {
    if (!can_open_window()) GTEST_SKIP() << "no display can be opened";
    // The corner pixel is the hardest to map: a click that is off by a rounding step would come
    // back as 638 or 198, or fall outside the picture.
    auto backend = open(2, "click 639 199\nclick 3 150\n");
    ASSERT_TRUE(backend);
    backend->set_mode(640, 200);
    Screen screen(640, 200);
    backend->present(screen.view());
    SDL_Window* window = vod_window();
    ASSERT_NE(window, nullptr);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // The width is 640 * 2 = 1280. The 200 lines are doubled to 400 before the scale applies,
    // which gives 800, so one picture pixel is 2 wide and 4 high in the window.
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 800);

    int status = 0;
    std::vector<InputEvent> presses;
    for (const auto& e : run(*backend, status)) {
        if (e.type == Type::press) presses.push_back(e);
    }
    EXPECT_EQ(status, 3);
    ASSERT_EQ(presses.size(), 2U);
    EXPECT_EQ(presses[0].x_px, 639);
    EXPECT_EQ(presses[0].y_px, 199);
    EXPECT_EQ(presses[1].x_px, 3);
    EXPECT_EQ(presses[1].y_px, 150);
}

TEST_F(SdlBackendTest, WindowKeysAndClosing) {
    std::string error;
    auto backend = make_backend(1, "", error);
    if (!backend) GTEST_SKIP() << "no display can be opened: " << error;
    SDL_Window* window = vod_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0U);

    // Nothing happens: the wait ends with a tick when its time is up (after
    // any pointer moves the window system reports on its own).
    InputEvent idle = backend->wait_input(30);
    for (int i = 0; i < 10 && idle.type == Type::motion; ++i) idle = backend->wait_input(30);
    EXPECT_EQ(idle.type, Type::none);

    backend->show_pointer(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    backend->show_pointer(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // Alt+Enter switches to full screen and is not reported as Enter.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.key.keysym.mod = KMOD_NONE;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    InputEvent got = backend->wait_input(1000);
    for (int i = 0; i < 10 && got.type != Type::key; ++i) got = backend->wait_input(1000);
    EXPECT_EQ(got.type, Type::key);
    EXPECT_EQ(got.key, (KeyPair{0x0D, 0x1C}));
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0U);

    // Closing the window is reported as such: the driver's wait decides
    // whether it asks or ends the run. The pointer stays where it was.
    const PixelPoint before = backend->pointer_position();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    InputEvent closed = backend->wait_input(1000);
    for (int i = 0; i < 10 && closed.type != Type::close; ++i) closed = backend->wait_input(1000);
    EXPECT_EQ(closed.type, Type::close);
    EXPECT_EQ(backend->pointer_position().x_px, before.x_px);
    EXPECT_EQ(backend->pointer_position().y_px, before.y_px);
}

TEST_F(SdlBackendTest, TheTitleIsTheWindows) {
    std::string error;
    auto backend = make_backend(1, "", error);
    if (!backend) GTEST_SKIP() << "no display can be opened: " << error;
    SDL_Window* window = vod_window();
    ASSERT_NE(window, nullptr);
    // The window was fetched before this call, because vod_window() would no longer find it under
    // the new title.
    backend->set_title("Hotspot: 3,2 \xE2\x80\x93 13,7, 11 x 6");
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "Hotspot: 3,2 \xE2\x80\x93 13,7, 11 x 6");
    backend->set_title("vod");
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "vod");
}

// While a child program runs the window steps aside; it comes back without
// the input that reached it meanwhile.
TEST_F(SdlBackendTest, TheWindowIsLentToAChildAndComesBack) {
    std::string error;
    auto backend = make_backend(1, "", error);
    if (!backend) GTEST_SKIP() << "no display can be opened: " << error;
    SDL_Window* window = vod_window();
    ASSERT_NE(window, nullptr);
    const auto press = [window](SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        // A failed assertion leaves just this lambda and not the test, and it needs the lambda to
        // return nothing.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    // The window stays, so that the user can end the other program from it.
    backend->lend_display(true);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0U);
    press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE);
    EXPECT_FALSE(backend->interrupt_requested(30)) << "a key of its own asks nothing";
    press(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    EXPECT_TRUE(backend->interrupt_requested(30)) << "Ctrl+C asks that the program end";
    SDL_Event close{};
    // This is the close event of a single window and not SDL_QUIT. While the window is lent, it
    // must be reported as a request and not end the run.
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(window);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_TRUE(backend->interrupt_requested(30)) << "so does closing the window";
    // Pushed while the window is still lent and never asked about, so it is still in the queue
    // when the display is taken back. The wait below must then give a tick and not Escape.
    press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE);
    backend->lend_display(false);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0U);
    InputEvent got = backend->wait_input(30);
    for (int i = 0; i < 10 && got.type == Type::motion; ++i) got = backend->wait_input(30);
    EXPECT_EQ(got.type, Type::none) << "the key pressed meanwhile is gone";
}

TEST_F(SdlBackendTest, UnreadableScriptIsReported) {
    std::string error;
    // There is no skip here, so the error has to name the script even on a machine where no
    // display can be opened.
    EXPECT_EQ(make_sdl_backend(1, testing::TempDir() + "/no-such.vs", error), nullptr);
    EXPECT_NE(error.find("no-such.vs"), std::string::npos);
}

}  // namespace
}  // namespace vod
