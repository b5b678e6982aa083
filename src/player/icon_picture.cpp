#include "player/icon_picture.hpp"

#include <algorithm>
#include <cstring>

#include "formats/item_path.hpp"
#include "formats/pcx_loader.hpp"
#include "os/streams.hpp"

namespace vod {

int shrink_factor(int width_px, int height_px, int max_width_px, int max_height_px) {
    int factor = 1;
    // One factor serves both directions, which keeps the proportions. For 300 x 100 in 128 x 32,
    // factor 3 gives 100 x 34, still too high, and factor 4 gives 75 x 25. Both maxima must be at
    // least 1, since a rounded-up size never falls below that.
    while ((width_px + factor - 1) / factor > max_width_px ||
           (height_px + factor - 1) / factor > max_height_px)
        ++factor;
    return factor;
}

std::vector<std::uint8_t> shrink_planar(std::span<const std::uint8_t> lines, int bytes_per_line,
                                        int rows, int planes, int width_px, int factor) {
    factor = std::max(factor, 1);
    const int out_width = (width_px + factor - 1) / factor;
    const int out_rows = (rows + factor - 1) / factor;
    const auto out_bpl = static_cast<std::size_t>((out_width + 7) / 8);
    // Starts all 0, because the loop below only ever sets bits.
    std::vector<std::uint8_t> out(out_bpl * static_cast<std::size_t>(out_rows * planes), 0);
    for (int p = 0; p < planes; ++p)
        for (int r = 0; r < out_rows; ++r) {
            const std::size_t in_line =
                (static_cast<std::size_t>(p) * rows + static_cast<std::size_t>(r * factor)) *
                static_cast<std::size_t>(bytes_per_line);
            std::uint8_t* to = out.data() + (static_cast<std::size_t>(p) * out_rows + r) * out_bpl;
            for (int x = 0; x < out_width; ++x) {
                // With factor 4, pixel 3 comes from pixel 12, which is byte 1, bit 3, and goes to
                // byte 0 under the mask 0x80 >> 3 = 0x10.
                const int from_x = x * factor;
                const std::size_t at = in_line + static_cast<std::size_t>(from_x / 8);
                // Lines that end early leave the remaining pixels 0 instead of being read past
                // their end.
                if (at >= lines.size()) continue;
                if ((lines[at] >> (7 - from_x % 8)) & 1)
                    to[x / 8] = static_cast<std::uint8_t>(to[x / 8] | (0x80 >> (x % 8)));
            }
        }
    return out;
}

std::optional<IconPicture> load_icon(const std::string& path, int screen_planes, int max_width_px,
                                     int max_height_px) {
    if (path.empty()) return std::nullopt;
    const std::string name = picture_file_name(path);
    Stream stream(StreamKind::picture);
    if (!stream.open(resolve_item_path(name), "rb")) return std::nullopt;
    PcxFileSource source(stream);
    const PcxPicture picture = load_pcx_picture(source, screen_planes);
    if (picture.code != PcxResult::shown || !picture.work) return std::nullopt;
    const PcxLayout& l = picture.layout;
    if (l.width <= 0 || l.rows <= 0 || l.width > 4096 || l.rows > 4096) return std::nullopt;
    const int width = static_cast<int>(l.width);
    const int rows = static_cast<int>(l.rows);
    const int factor = shrink_factor(width, rows, max_width_px, max_height_px);

    // Planes the file lacks are shown as 0.
    const int planes = std::min(l.planes, screen_planes);
    const auto image_bytes = static_cast<std::size_t>(l.image_bytes);
    std::vector<std::uint8_t> shrunk =
        shrink_planar(picture.work->bytes().first(std::min(image_bytes, picture.work->size())),
                      static_cast<int>(l.bytes_per_line), rows, planes, width, factor);
    IconPicture icon;
    icon.width_px = (width + factor - 1) / factor;
    icon.height_px = (rows + factor - 1) / factor;
    const std::size_t plane_bytes = static_cast<std::size_t>((icon.width_px + 7) / 8) *
                                    static_cast<std::size_t>(icon.height_px);
    icon.image = allocate_block(plane_bytes * static_cast<std::size_t>(screen_planes));
    if (!icon.image) return std::nullopt;
    std::memcpy(icon.image->data(), shrunk.data(), std::min(shrunk.size(), icon.image->size()));
    return icon;
}

void draw_icon(Driver& driver, const IconPicture& icon, int x_px, int y_px) {
    // put_image is given only a place and a size, so the picture has to be set first; it is taken
    // away again afterwards so that the icon does not stay set as the driver's image.
    driver.set_image_buffer(icon.image);
    driver.put_image(PixelArea{x_px, y_px, icon.width_px, icon.height_px});
    driver.set_image_buffer(nullptr);
}

}  // namespace vod
