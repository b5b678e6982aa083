// Reordering a decoded picture's lines in place: the file stores each row's
// planes one after the other, the driver wants all rows of plane 0 first.
// The line that belongs at index k is line (k mod rows) x planes + k div
// rows, so the lines are moved cycle by cycle through one spare line, a flag
// per line marking those already moved.
//
// For 0 < k < lines - 1 that source is also k x planes mod (lines - 1), and
// the source four steps on k x planes^4 mod (lines - 1). The walk of a cycle
// is a chain of such index steps, each waiting for the one before; with at
// most four planes (every picture made for the screen) four chains are
// walked at once, every fourth step each, each a step of planes^4. The
// remainders are taken by multiplying with a reciprocal fixed before the
// walk.

#include <cstring>

#include "formats/pcx_loader.hpp"

namespace vod {
namespace {

// n mod d and n div d as multiplications, exact for every n below 2^bits
// (bits + bits of d at most 60): m = ceil(2^(bits + s) / d) with 2^s >= d,
// the product n x m taken in 128 bits.
class Divisor {
public:
    Divisor(std::uint64_t d, unsigned bits) : d_(d) {
        unsigned s = 0;
        while ((std::uint64_t{1} << s) < d) ++s;
        shift_ = bits + s;
        multiplier_ = ((std::uint64_t{1} << shift_) + d - 1) / d;
    }
    std::uint64_t quotient(std::uint64_t n) const {
        __extension__ using wide = unsigned __int128;
        return static_cast<std::uint64_t>((static_cast<wide>(n) * multiplier_) >> shift_);
    }
    std::uint64_t remainder(std::uint64_t n) const { return n - quotient(n) * d_; }

private:
    std::uint64_t d_ = 1;
    unsigned shift_ = 0;
    std::uint64_t multiplier_ = 0;
};

// Copies one line of `bytes` bytes. Lines of a screen picture are short
// (80 bytes for 640 pixels), and a library call for each would cost more
// than the copy.
void move_line(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
    if (bytes >= 256) {
        std::memcpy(to, from, bytes);
        return;
    }
    std::size_t k = 0;
    for (; k + 16 <= bytes; k += 16) std::memcpy(to + k, from + k, 16);
    for (; k + 4 <= bytes; k += 4) std::memcpy(to + k, from + k, 4);
    for (; k < bytes; ++k) to[k] = from[k];
}

struct Lines {
    std::uint8_t* image;
    std::uint8_t* spare;
    std::uint8_t* flag;
    std::size_t bytes;
    std::uint8_t* line(std::uint64_t index) const { return image + index * bytes; }
};

// The cycle through `start`, one index step at a time. Returns the lines
// of the cycle.
template <class Source>
std::uint64_t walk_cycle(const Lines& l, std::uint64_t start, const Source& source_of) {
    move_line(l.spare, l.line(start), l.bytes);
    l.flag[start] = 1;
    std::uint64_t gap = start;
    for (std::uint64_t moved = 1;; ++moved) {
        const std::uint64_t s = source_of(gap);
        // Within a cycle the only line already moved is its start.
        if (s == start) {
            move_line(l.line(gap), l.spare, l.bytes);
            return moved;
        }
        move_line(l.line(gap), l.line(s), l.bytes);
        l.flag[s] = 1;
        gap = s;
    }
}

// The same cycle as `chains` chains of index steps that do not wait for
// each other: gap[j] = f^j(g) for the gap g, and each round moves the
// lines into gap[0..chains) in the cycle's order, then takes every index
// `chains` steps on at once (gap[0] becomes the last one, the others step
// by f^chains). Returns the lines of the cycle.
template <int chains, class Source, class Multiple>
std::uint64_t walk_cycle_chains(const Lines& l, std::uint64_t start, const Source& source_of,
                                const Multiple& source_after_chains) {
    move_line(l.spare, l.line(start), l.bytes);
    l.flag[start] = 1;
    std::uint64_t gap[chains + 1];
    gap[0] = start;
    for (int j = 1; j <= chains; ++j) gap[j] = source_of(gap[j - 1]);
    for (std::uint64_t moved = 1;;) {
        for (int j = 0; j < chains; ++j) {
            const std::uint64_t s = gap[j + 1];
            // Within a cycle the only line already moved is its start.
            if (s == start) {
                move_line(l.line(gap[j]), l.spare, l.bytes);
                return moved;
            }
            move_line(l.line(gap[j]), l.line(s), l.bytes);
            l.flag[s] = 1;
            ++moved;
        }
        gap[0] = gap[chains];
        for (int j = 1; j <= chains; ++j) gap[j] = source_after_chains(gap[j]);
    }
}

}  // namespace

void reorder_picture_planes(std::span<std::uint8_t> work, const PcxLayout& layout) {
    const PcxKept& k = layout.kept;
    const auto lines = static_cast<std::uint64_t>(k.plane_lines);
    const auto rows = static_cast<std::uint64_t>(k.rows);
    const auto planes = static_cast<std::uint64_t>(k.planes);
    const std::size_t bpl = static_cast<std::size_t>(k.bytes_per_line);
    if (lines < 3 || rows == 0 || bpl == 0) return;  // nothing can move
    if (static_cast<std::uint64_t>(layout.flags_offset) + lines > work.size()) return;
    std::uint8_t* const image = work.data();
    const Lines l{image, image + layout.spare_offset, image + layout.flags_offset, bpl};

    // Plane lines stay below 2^24 (255 x 65536); with at most four planes the
    // step of four chains multiplies by at most 4^4, so the product stays
    // below 2^32.
    const Divisor by_rows(rows, 24);
    const Divisor by_last(lines - 1, 32);
    const auto source_of = [&](std::uint64_t index) {
        const std::uint64_t q = by_rows.quotient(index);
        return (index - q * rows) * planes + q;
    };
    const std::uint64_t planes_to_4 = planes * planes * planes * planes;
    const auto four_steps_on = [&](std::uint64_t index) {
        return by_last.remainder(index * planes_to_4);
    };

    // Index 0 and the last index map to themselves; once every other line
    // has been moved, the flags after the last start need no look.
    std::uint64_t left = lines - 2;
    for (std::uint64_t i = 1; left > 0 && i + 1 < lines; ++i) {
        if (l.flag[i] != 0) continue;
        left -= planes <= 4 ? walk_cycle_chains<4>(l, i, source_of, four_steps_on)
                            : walk_cycle(l, i, source_of);
    }
}

}  // namespace vod
