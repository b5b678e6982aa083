// Loading a .PCX picture in chunks and putting it on the screen.
//
// The compressed data is never held apart from the picture: each chunk (at
// most 61440 bytes) is read into the last bytes of the work block, and the
// chunk is limited so that its read area never begins before the midpoint
// between the decoded part and the end of the image area. A run that still
// outgrows the space stops the decoder, and the bytes it left are read again
// with the next chunk. The whole load so takes one block of about the
// picture's size.

#include <algorithm>
#include <cstring>

#include "os/streams.hpp"
#include "viewer/item_path.hpp"
#include "viewer/pcx_loader.hpp"

namespace vod {
namespace {

// Step 6 of the load: decodes the data chunk by chunk until it is used up.
int decode_chunks(PcxSource& source, Block& work, const PcxLayout& l, std::int64_t data_length) {
    const std::size_t image_bytes = static_cast<std::size_t>(l.image_bytes);
    const std::int64_t room = static_cast<std::int64_t>(l.bytes_per_line + l.plane_lines);
    std::size_t out = 0;
    std::int64_t remaining = data_length;
    // Once the image area is full, what follows (a 256-colour palette, say)
    // would only be decoded to be dropped: stopping gives the same picture.
    while (remaining > 0 && out < image_bytes) {
        std::int64_t chunk = std::min<std::int64_t>(pcx_chunk_size, remaining);
        const std::int64_t limit = static_cast<std::int64_t>(image_bytes - out) / 2 + room;
        chunk = std::min(chunk, limit);
        const std::size_t n = static_cast<std::size_t>(chunk);
        const std::size_t at = work.size() - n;
        if (source.read(work.data() + at, n) != n) return pcx_result::cannot_read;
        const std::size_t unconsumed = decode_pcx_run_length(work.bytes(), out, image_bytes, at, n);
        // Without the seek the bytes left over would be lost: the picture
        // cannot be read.
        if (unconsumed > 0 && !source.seek_back(unconsumed)) return pcx_result::cannot_read;
        // A run byte that is the very last byte of the data can never be
        // completed; reading it again would go on for ever.
        if (unconsumed == n) break;
        remaining -= chunk - static_cast<std::int64_t>(unconsumed);
    }
    // A file cut short leaves compressed bytes where its last lines would
    // be: the lines it does not have are shown blank instead.
    std::fill(work.data() + out, work.data() + image_bytes, std::uint8_t{0});
    return pcx_result::shown;
}

}  // namespace

std::size_t PcxFileSource::read(std::uint8_t* to, std::size_t count) {
    return std::fread(to, 1, count, file_);
}

bool PcxFileSource::seek_back(std::size_t count) {
    return std::fseek(file_, -static_cast<long>(count), SEEK_CUR) == 0;
}

std::int64_t PcxFileSource::length() {
    const long here = std::ftell(file_);
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file_);
    if (std::fseek(file_, here, SEEK_SET) != 0) return -1;
    return end;
}

std::size_t PcxMemorySource::read(std::uint8_t* to, std::size_t count) {
    const std::size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0) std::memcpy(to, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

bool PcxMemorySource::seek_back(std::size_t count) {
    if (count > position_) return false;
    position_ -= count;
    return true;
}

PcxPicture load_pcx_picture(PcxSource& source, int screen_planes) {
    PcxPicture picture{};
    std::array<std::uint8_t, pcx_header_size> head{};
    if (source.read(head.data(), head.size()) != head.size()) {
        picture.code = pcx_result::cannot_read;
        return picture;
    }
    picture.header = parse_pcx_header(head);
    const PcxLayout& l = picture.layout = pcx_layout(picture.header, screen_planes);
    // Checked before allocating: a hostile header may ask for terabytes.
    if (!pcx_fits_memory(l) ||
        !(picture.work = allocate_block(static_cast<std::size_t>(l.work_size)))) {
        picture.code = pcx_result::no_memory;
        return picture;
    }
    const std::int64_t file_length = source.length();
    const std::int64_t data_length = file_length - static_cast<std::int64_t>(pcx_header_size);
    if (file_length < 0 || data_length < 0) {
        picture.work.reset();
        picture.code = pcx_result::cannot_read;
        return picture;
    }
    picture.code = decode_chunks(source, *picture.work, l, data_length);
    if (picture.code != pcx_result::shown) {
        picture.work.reset();
        return picture;
    }
    std::uint8_t* const flags = picture.work->data() + l.flags_offset;
    std::fill(flags, flags + l.plane_lines, std::uint8_t{0});
    if (l.planes > 1) reorder_picture_planes(picture.work->bytes(), l);
    return picture;
}

int show_pcx_picture(ScreenLayer& screen, PcxSource& source, int x_px, int y_px,
                     bool apply_palette) {
    Driver& driver = screen.driver;
    PcxPicture picture = load_pcx_picture(source, screen.geometry.P);
    if (picture.code != pcx_result::shown) return picture.code;
    const PcxLayout& l = picture.layout;
    Block& work = *picture.work;
    const int width_px = static_cast<int>(l.bytes_per_line * 8);
    const int rows = static_cast<int>(l.rows);

    // Planes the file lacks are shown as 0; their lines lie where the spare
    // line, the flags and the last chunk were.
    const std::int64_t shown_bytes = l.shown_lines * l.bytes_per_line;
    if (shown_bytes > l.image_bytes)
        std::fill(work.data() + l.image_bytes, work.data() + shown_bytes, std::uint8_t{0});

    if (l.padding > 0 && l.bytes_per_line > 0 && rows > 0) {
        BlockPtr column =
            allocate_block(static_cast<std::size_t>(std::max(l.plane_lines, l.shown_lines)) * 2);
        if (!column) return pcx_result::no_memory;
        driver.set_image_buffer(column);
        const int right_px = x_px + width_px - 1;
        driver.get_image(PixelArea{right_px - 15, y_px, 16, rows});
        mask_right_edge(work.bytes(), l, column->bytes());
    }
    if (apply_palette) {
        // An adapter without a programmable palette keeps the one in force.
        (void)screen.set_palette(picture.header.colour_map);
    }
    // A picture larger than the screen goes to the driver whole; put image
    // cuts it at the screen's edges.
    driver.set_image_buffer(picture.work);
    driver.put_image(PixelArea{x_px, y_px, width_px, rows});
    driver.set_image_buffer(nullptr);
    return pcx_result::shown;
}

int show_pcx_file(ScreenLayer& screen, const std::string& path, int x_px, int y_px) {
    const std::string name = item_extension(path).empty() ? path + ".pcx" : path;
    Stream stream(StreamKind::picture);
    // A name that is no regular file (a FIFO, a device, a folder) cannot be
    // opened either.
    if (stream.open(resolve_item_path(name), "rb") != FileStatus::ok)
        return pcx_result::cannot_open;
    PcxFileSource source(stream.get());
    const int code = show_pcx_picture(screen, source, x_px, y_px, applies_pcx_palette(path));
    const bool closed = stream.close() == FileStatus::ok;
    if (code != pcx_result::shown) return code;
    return closed ? pcx_result::shown : pcx_result::cannot_close;
}

}  // namespace vod
