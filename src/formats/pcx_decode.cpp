// The .PCX header, the sizes derived from it and the part of the picture a
// work block keeps, and the merge of the picture's right edge with the
// screen.
//
// Kept part: a screen shows the rows, the bytes of each plane line and the
// planes that fall on it; the rest of the decoded data is dropped as it
// comes. Kept lines are stored back to back, in the file's order, so the
// reordering and the merge work on them as on a whole picture.

#include <algorithm>
#include <cstring>

#include "formats/pcx_loader.hpp"
#include "os/little_endian.hpp"

namespace vod {
namespace {

// Where the block's parts begin and how large it is, once the kept part
// is known.
void place_block(PcxLayout& l, int screen_planes) {
    PcxKept& k = l.kept;
    k.plane_lines = k.planes * k.rows;
    k.image_bytes = k.plane_lines * k.bytes_per_line;
    l.spare_offset = k.image_bytes;
    l.flags_offset = l.spare_offset + k.bytes_per_line;
    l.shown_lines = std::int64_t{screen_planes} * k.rows;
    l.work_size = std::max(l.flags_offset + k.plane_lines, l.shown_lines * k.bytes_per_line);
    // Dropped bytes cost input that yields nothing in the block: the chunk
    // gets its own room after the kept part (where the spare line and the
    // flags go once decoding is done), so that reads never wait on output.
    if (k.gapped && k.image_bytes > 0)
        l.work_size =
            std::max(l.work_size, k.image_bytes + static_cast<std::int64_t>(pcx_chunk_size));
}

}  // namespace

PcxHeader parse_pcx_header(std::span<const std::uint8_t, pcx_header_size> bytes) {
    PcxHeader h{};
    LittleEndianReader r(bytes);
    r.skip(4);
    h.xmin = static_cast<std::uint16_t>(r.i16());
    h.ymin = static_cast<std::uint16_t>(r.i16());
    h.xmax = static_cast<std::uint16_t>(r.i16());
    h.ymax = static_cast<std::uint16_t>(r.i16());
    r.skip(4);  // resolutions
    for (std::uint8_t& value : h.colour_map) value = r.u8();
    r.skip(1);  // reserved
    h.planes = r.u8();
    h.bytes_per_line = static_cast<std::uint16_t>(r.i16());
    return h;
}

PcxLayout pcx_layout(const PcxHeader& h, int screen_planes) {
    PcxLayout l{};
    l.width = std::int64_t{h.xmax} - h.xmin + 1;
    // A picture whose last row comes before its first has no rows at all.
    l.rows = std::max<std::int64_t>(std::int64_t{h.ymax} - h.ymin + 1, 0);
    l.planes = h.planes;
    l.bytes_per_line = h.bytes_per_line;
    // In 64 bits: planes x rows passes 16 bits for tall pictures, and the
    // image bytes pass 32 bits for hostile headers.
    l.plane_lines = l.planes * l.rows;
    l.image_bytes = l.plane_lines * l.bytes_per_line;
    l.padding = l.bytes_per_line * 8 - l.width;
    l.kept = PcxKept{0, l.rows, l.planes, 0, l.bytes_per_line, 0, 0, false};
    place_block(l, screen_planes);
    return l;
}

PcxLayout pcx_layout(const PcxHeader& h, const PcxScreen& screen) {
    PcxLayout l = pcx_layout(h, screen.planes);
    PcxKept& k = l.kept;
    const std::int64_t x = screen.x_px, y = screen.y_px;
    // Rows: those that land on rows 0 .. H - 1 of the screen.
    k.first_row = std::clamp<std::int64_t>(-y, 0, l.rows);
    k.rows = std::clamp<std::int64_t>(screen.height_px - y, k.first_row, l.rows) - k.first_row;
    // Bytes: those with a pixel on columns 0 .. W - 1.
    k.first_byte = x < 0 ? std::min(-x / 8, l.bytes_per_line) : 0;
    const std::int64_t end_byte = screen.width_px - x > 0 ? (screen.width_px - x + 7) / 8 : 0;
    k.bytes_per_line = std::clamp(end_byte, k.first_byte, l.bytes_per_line) - k.first_byte;
    k.planes = std::clamp(screen.planes, 0, l.planes);
    k.gapped = k.first_row > 0 || k.bytes_per_line < l.bytes_per_line || k.planes < l.planes;
    place_block(l, screen.planes);
    return l;
}

bool pcx_fits_memory(const PcxLayout& layout) {
    return layout.work_size <= static_cast<std::int64_t>(max_block_size);
}

void mask_right_edge(std::span<std::uint8_t> work, const PcxLayout& l,
                     std::span<const std::uint8_t> column) {
    const PcxKept& kept = l.kept;
    if (l.padding <= 0 || l.bytes_per_line == 0 || kept.bytes_per_line == 0) return;
    const std::uint16_t mask =
        l.padding >= 16 ? std::uint16_t{0} : static_cast<std::uint16_t>(0xFFFFu << l.padding);
    const std::uint8_t mask_bytes[2] = {static_cast<std::uint8_t>(mask >> 8),
                                        static_cast<std::uint8_t>(mask & 0xFF)};
    const std::size_t bpl = static_cast<std::size_t>(kept.bytes_per_line);
    // The last two bytes of a picture line, where the block keeps them: a
    // line of a single byte holds only the second half of the 16-pixel
    // column, and a line cut at the screen's right edge may hold one or
    // none.
    std::int64_t at_in_line[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        const std::int64_t byte = l.bytes_per_line - 2 + k;
        if (byte >= kept.first_byte && byte < kept.first_byte + kept.bytes_per_line)
            at_in_line[k] = byte - kept.first_byte;
    }
    for (std::int64_t i = 0; i < l.shown_lines; ++i) {
        for (int k = 0; k < 2; ++k) {
            if (at_in_line[k] < 0) continue;
            const std::size_t at =
                static_cast<std::size_t>(i) * bpl + static_cast<std::size_t>(at_in_line[k]);
            const std::size_t from = static_cast<std::size_t>(i) * 2 + static_cast<std::size_t>(k);
            if (at >= work.size()) return;
            const std::uint8_t screen = from < column.size() ? column[from] : 0;
            work[at] =
                static_cast<std::uint8_t>((work[at] & mask_bytes[k]) | (screen & ~mask_bytes[k]));
        }
    }
}

}  // namespace vod
