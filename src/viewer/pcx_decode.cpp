// The in-place parts of the .PCX loader: the header's derived sizes, the
// run-length decoder with its overrun stop, the plane reordering and the
// right-edge merge.
//
// Run-length data: a byte of C0h or more starts a run of (byte AND 3Fh)
// copies of the byte after it; any other byte is one literal byte. The
// compressed chunk lies in the tail of the same block the decoded lines grow
// into, so a run may expand over input not yet read. The decoder notices
// this without bookkeeping: it inverts the value byte in place before
// writing the run, and if the value byte then reads back as the value, the
// run has covered it. It stops there, and the caller reads the rest of the
// chunk again from the file.
//
// Reordering: the file stores each row's planes one after the other; the
// driver wants all rows of plane 0 first. The line that belongs at index k
// is line (k mod rows) x planes + k div rows, so the lines are moved cycle by
// cycle through one spare line, a flag per line marking those already moved.

#include <algorithm>
#include <cstring>

#include "os/little_endian.hpp"
#include "viewer/pcx_loader.hpp"

namespace vod {

PcxHeader parse_pcx_header(std::span<const std::uint8_t, pcx_header_size> bytes) {
    PcxHeader h{};
    LittleEndianReader r(bytes);
    r.skip(4);
    h.xmin = static_cast<std::uint16_t>(r.i16());
    h.ymin = static_cast<std::uint16_t>(r.i16());
    h.xmax = static_cast<std::uint16_t>(r.i16());
    h.ymax = static_cast<std::uint16_t>(r.i16());
    r.skip(4);  // resolutions
    std::copy_n(bytes.begin() + 16, h.colour_map.size(), h.colour_map.begin());
    h.planes = bytes[65];
    h.bytes_per_line = static_cast<std::uint16_t>(bytes[66] | (bytes[67] << 8));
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
    l.spare_offset = l.image_bytes;
    l.flags_offset = l.spare_offset + l.bytes_per_line;
    l.shown_lines = std::int64_t{screen_planes} * l.rows;
    l.work_size = std::max(l.flags_offset + l.plane_lines, l.shown_lines * l.bytes_per_line);
    return l;
}

bool pcx_fits_memory(const PcxLayout& layout) {
    return layout.work_size <= static_cast<std::int64_t>(max_block_size);
}

std::size_t decode_pcx_run_length(std::span<std::uint8_t> work, std::size_t& out,
                                  std::size_t out_end, std::size_t in_start, std::size_t in_count) {
    out_end = std::min(out_end, work.size());
    const std::size_t in_end = std::min(in_start + in_count, work.size());
    std::uint8_t* const w = work.data();
    std::size_t i = in_start;
    while (i < in_end) {
        const std::uint8_t b = w[i];
        if (b < 0xC0) {
            if (out < out_end) w[out++] = b;
            ++i;
            continue;
        }
        if (i + 1 == in_end) return 1;  // the run's value comes with the next chunk
        const std::uint8_t value = w[i + 1];
        w[i + 1] = static_cast<std::uint8_t>(~value);
        const std::size_t count = std::min<std::size_t>(b & 0x3F, out_end - std::min(out, out_end));
        if (count > 0) std::memset(w + out, value, count);
        out += count;
        if (w[i + 1] == value) return in_end - (i + 2);  // the run reached unread input
        i += 2;
    }
    return 0;
}

void reorder_picture_planes(std::span<std::uint8_t> work, const PcxLayout& l) {
    const std::int64_t lines = l.plane_lines;
    const std::int64_t rows = l.rows;
    const std::int64_t planes = l.planes;
    const std::size_t bpl = static_cast<std::size_t>(l.bytes_per_line);
    if (lines < 3 || rows == 0 || bpl == 0) return;  // nothing can move
    std::uint8_t* const image = work.data();
    std::uint8_t* const spare = image + l.spare_offset;
    std::uint8_t* const flag = image + l.flags_offset;
    const auto line = [&](std::int64_t k) { return image + static_cast<std::size_t>(k) * bpl; };
    const auto source_of = [&](std::int64_t k) { return (k % rows) * planes + k / rows; };

    // Index 0 and the last index map to themselves.
    for (std::int64_t i = 1; i < lines - 1; ++i) {
        if (flag[i] != 0) continue;
        std::memcpy(spare, line(i), bpl);
        flag[i] = 1;
        std::int64_t gap = i;
        for (;;) {
            const std::int64_t s = source_of(gap);
            if (flag[s] != 0) {
                std::memcpy(line(gap), spare, bpl);
                break;
            }
            std::memcpy(line(gap), line(s), bpl);
            flag[s] = 1;
            gap = s;
        }
    }
}

void mask_right_edge(std::span<std::uint8_t> work, const PcxLayout& l,
                     std::span<const std::uint8_t> column) {
    if (l.padding <= 0 || l.bytes_per_line == 0) return;
    const std::uint16_t mask =
        l.padding >= 16 ? std::uint16_t{0} : static_cast<std::uint16_t>(0xFFFFu << l.padding);
    const std::uint8_t mask_bytes[2] = {static_cast<std::uint8_t>(mask >> 8),
                                        static_cast<std::uint8_t>(mask & 0xFF)};
    const std::size_t bpl = static_cast<std::size_t>(l.bytes_per_line);
    // A line of a single byte holds only the second half of the 16-pixel
    // column: its last two bytes would reach into the line before it.
    const std::size_t first = bpl >= 2 ? 0 : 1;
    for (std::int64_t i = 0; i < l.shown_lines; ++i) {
        const std::size_t line_end = (static_cast<std::size_t>(i) + 1) * bpl;
        for (std::size_t k = first; k < 2; ++k) {
            const std::size_t at = line_end - 2 + k;
            const std::size_t from = static_cast<std::size_t>(i) * 2 + k;
            if (at >= work.size()) return;
            const std::uint8_t screen = from < column.size() ? column[from] : 0;
            work[at] =
                static_cast<std::uint8_t>((work[at] & mask_bytes[k]) | (screen & ~mask_bytes[k]));
        }
    }
}

}  // namespace vod
