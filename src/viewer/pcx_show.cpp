#include "viewer/pcx_show.hpp"

#include <algorithm>

#include "formats/item_path.hpp"
#include "os/streams.hpp"

namespace vod {

PcxResult show_pcx_picture(ScreenLayer& screen, PcxSource& source, int x_px, int y_px,
                           bool apply_palette, std::string_view name) {
    Driver& driver = screen.driver;
    const Geometry& g = screen.geometry;
    PcxPicture picture = load_pcx_picture(source, PcxScreen{g.W, g.H, g.P, x_px, y_px});
    if (picture.code != PcxResult::shown) return picture.code;
    const PcxLayout& l = picture.layout;
    const PcxKept& k = l.kept;
    Block& work = *picture.work;
    // The kept part goes where it lies in the picture.
    const PixelArea area{x_px + static_cast<int>(k.first_byte * 8),
                         y_px + static_cast<int>(k.first_row),
                         static_cast<int>(k.bytes_per_line * 8), static_cast<int>(k.rows)};

    // Planes the file lacks are 0: the loader has cleared their lines.

    // The merge touches the last two bytes of each line, where they are kept.
    const bool edge_kept =
        k.bytes_per_line > 0 && k.first_byte + k.bytes_per_line >= l.bytes_per_line - 1;
    if (l.padding > 0 && edge_kept && k.rows > 0) {
        BlockPtr column =
            allocate_block(static_cast<std::size_t>(std::max(k.plane_lines, l.shown_lines)) * 2);
        if (!column) return PcxResult::no_memory;
        driver.set_image_buffer(column);
        const int right_px = x_px + static_cast<int>(l.bytes_per_line * 8) - 1;
        driver.get_image(PixelArea{right_px - 15, area.y_px, 16, area.height_px});
        mask_right_edge(work.bytes(), l, column->bytes());
    }
    if (apply_palette) {
        // An adapter without a programmable palette keeps the one in force.
        (void)screen.set_palette(picture.header.colour_map);
    }
    driver.set_image_buffer(picture.work);
    driver.put_image(area);
    driver.name_picture(area, name);
    driver.set_image_buffer(nullptr);
    return PcxResult::shown;
}

PcxResult show_pcx_file(ScreenLayer& screen, const std::string& path, int x_px, int y_px,
                        std::string_view spoken_name) {
    const std::string name = picture_file_name(path);
    Stream stream(StreamKind::picture);
    // A name that is no regular file (a FIFO, a device, a folder) cannot be
    // opened either.
    if (!stream.open(resolve_item_path(name), "rb")) return PcxResult::cannot_open;
    PcxFileSource source(stream);
    const PcxResult code =
        show_pcx_picture(screen, source, x_px, y_px, applies_pcx_palette(path),
                         spoken_name.empty() ? std::string_view(path) : spoken_name);
    const bool closed = stream.close().has_value();
    if (code != PcxResult::shown) return code;
    return closed ? PcxResult::shown : PcxResult::cannot_close;
}

}  // namespace vod
