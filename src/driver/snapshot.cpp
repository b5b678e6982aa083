/*
 * Turns the planar screen into packed RGB bytes and those into a PNG file. write_png() takes its
 * pixels from screen_rgb(), has libpng encode them in memory, and only then touches the disk, so
 * an encoding failure leaves the path alone.
 */
#include "driver/snapshot.hpp"

#include <png.h>

#include <array>

#include "os/whole_file.hpp"

namespace vod {

std::vector<std::uint8_t> screen_rgb(const ScreenView& screen) {
    std::vector<std::uint8_t> rgb;
    if (!screen.framebuffer || !screen.palette) return rgb;
    const Framebuffer& fb = *screen.framebuffer;
    std::array<Rgb, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The sixteen palette registers are converted once, before the pixel loop. The mask keeps
        // the six bits of an EGA colour, 0 to 63.
        colours[i] = ega_to_rgb(static_cast<std::uint8_t>((*screen.palette)[i] & 0x3F));
    }
    // Three bytes a pixel: 640 x 480 needs 921600.
    rgb.reserve(static_cast<std::size_t>(fb.width_px()) * fb.height_px() * 3);
    for (int y = 0; y < fb.height_px(); ++y) {
        for (int x = 0; x < fb.width_px(); ++x) {
            const Rgb& c = colours[fb.pixel(x, y) & 0x0F];
            rgb.insert(rgb.end(), {c.red, c.green, c.blue});
        }
    }
    return rgb;
}

bool write_png(const std::string& path, const ScreenView& screen, std::string& error) {
    if (!screen.framebuffer || !screen.palette || screen.framebuffer->width_px() <= 0) {
        error = "no screen to write to " + path;
        return false;
    }
    std::vector<std::uint8_t> rgb = screen_rgb(screen);
    // The simplified interface keeps libpng's longjmp error handling inside
    // libpng, away from the C++ objects of this frame.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen.framebuffer->width_px());
    image.height = static_cast<png_uint_32>(screen.framebuffer->height_px());
    image.format = PNG_FORMAT_RGB;
    // Made in memory, then written as every file is: a new one
    // exclusively, never through a dangling link.
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. The row stride of 0 means rows
    // packed without padding, as screen_rgb() lays them out.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        error = "cannot make the picture " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        error = "cannot make the picture " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // The second call sets size to the bytes really written; cutting the buffer to it keeps stray
    // bytes out of the file.
    png.resize(size);
    if (write_whole_file(path, png) != WriteStatus::written) {
        error = "cannot write the picture " + path;
        return false;
    }
    return true;
}

}  // namespace vod
