// What a backend that keeps its screen puts on it for each frame: the area
// that changed since the frame it drew, and that area's pixels in RGBA, the
// rest of its picture left as drawn.

#include "driver/frame_changes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vod {
namespace {

struct Drawn {
    Framebuffer framebuffer{640, 480};
    Palette palette = default_palette();
    DrawnFrame drawn;

    Drawn() {
        framebuffer.fill(100, 40, 200, 30, 9);
        drawn.drawn(framebuffer, palette);
    }
};

TEST(FrameChanges, TheAreaThatChanged) {
    struct Case {
        const char* name;
        std::function<void(Drawn&)> change;
        FrameArea want;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Drawn&) {}, FrameArea{}},
        {"one pixel, in its plane byte's 8 pixels",
         [](Drawn& d) { d.framebuffer.set_pixel(13, 7, 4); }, FrameArea{8, 7, 8, 1}},
        {"a pixel drawn again in its own colour",
         [](Drawn& d) { d.framebuffer.set_pixel(150, 50, 9); }, FrameArea{}},
        {"the first and the last pixel: all of it",
         [](Drawn& d) {
             d.framebuffer.set_pixel(0, 0, 1);
             d.framebuffer.set_pixel(639, 479, 1);
         },
         FrameArea{0, 0, 640, 480}},
        {"two places: the box around both",
         [](Drawn& d) {
             d.framebuffer.set_pixel(300, 20, 2);
             d.framebuffer.set_pixel(41, 300, 2);
         },
         FrameArea{40, 20, 264, 281}},
        {"a change in one plane only (colour 9 to 8)",
         [](Drawn& d) { d.framebuffer.fill(104, 41, 1, 1, 8); }, FrameArea{104, 41, 8, 1}},
        {"a palette register: all of it", [](Drawn& d) { d.palette[3] = 0x3F; },
         FrameArea{0, 0, 640, 480}},
        {"after the screen was cleared: all of it", [](Drawn& d) { d.drawn.forget(); },
         FrameArea{0, 0, 640, 480}},
        {"another size: all of it", [](Drawn& d) { d.framebuffer = Framebuffer(640, 200); },
         FrameArea{0, 0, 640, 200}},
    };
    for (const Case& c : cases) {
        Drawn d;
        c.change(d);
        EXPECT_EQ(d.drawn.changed_area(d.framebuffer, d.palette), c.want) << c.name;
        // Once drawn, the same frame changes nothing.
        d.drawn.drawn(d.framebuffer, d.palette);
        EXPECT_TRUE(d.drawn.changed_area(d.framebuffer, d.palette).empty()) << c.name;
    }
}

// Every pixel of the area as its palette register's colour; every byte
// outside it as it was.
TEST(FrameChanges, TheAreaInRgba) {
    Framebuffer framebuffer(640, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            framebuffer.set_pixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
    Palette palette = default_palette();
    palette[5] = 0x07;  // a register moved off its default
    const FrameArea area{72, 13, 96, 40};
    std::vector<std::uint8_t> rgba(640 * 200 * 4, 0xAB);
    planar_to_rgba(framebuffer, palette, area, rgba.data());
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * 640 + x) * 4;
            const std::vector<std::uint8_t> got(pixel, pixel + 4);
            const bool inside = x >= area.x_px && x < area.x_px + area.width_px && y >= area.y_px &&
                                y < area.y_px + area.height_px;
            std::vector<std::uint8_t> want(4, 0xAB);
            if (inside) {
                const Rgb c = ega_to_rgb(palette[framebuffer.pixel(x, y)]);
                want = {c.red, c.green, c.blue, 0xFF};
            }
            ASSERT_EQ(got, want) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace vod
