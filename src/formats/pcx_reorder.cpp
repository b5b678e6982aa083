// Reordering a decoded picture's lines in place: the file stores each row's
// planes one after the other, the driver wants all rows of plane 0 first.
// The line that belongs at index k is line (k mod rows) x planes + k div
// rows, so the lines are moved cycle by cycle through one spare line, a flag
// per line marking those already moved.
//
// For 0 < k < lines - 1 that source is also k x planes mod (lines - 1), and
// the source's source k x planes^2 mod (lines - 1). The walk of a cycle is
// a chain of such index steps, each waiting for the one before; with at most
// four planes (every picture made for the screen) two chains are walked at
// once, the even and the odd steps, each a step of planes^2. The remainders
// are taken by multiplying with a reciprocal fixed before the walk.

#include <cstring>

#include "formats/pcx_loader.hpp"

namespace vod {
namespace {

// n mod d and n div d as multiplications, exact for every n below 2^bits
// (bits + bits of d at most 60): m = ceil(2^(bits + s) / d) with 2^s >= d.
class Divisor {
public:
    Divisor(std::uint64_t d, unsigned bits) : d_(d) {
        unsigned s = 0;
        while ((std::uint64_t{1} << s) < d) ++s;
        shift_ = bits + s;
        multiplier_ = ((std::uint64_t{1} << shift_) + d - 1) / d;
    }
    std::uint64_t quotient(std::uint64_t n) const { return (n * multiplier_) >> shift_; }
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

// The same cycle, its even and odd steps taken as two chains of double
// steps that do not wait for each other. Returns the lines of the cycle.
template <class Source, class Double>
std::uint64_t walk_cycle_two_chains(const Lines& l, std::uint64_t start, const Source& source_of,
                                    const Double& source_of_source) {
    move_line(l.spare, l.line(start), l.bytes);
    l.flag[start] = 1;
    std::uint64_t a = start;         // the gap
    std::uint64_t b = source_of(a);  // the line that fills it
    for (std::uint64_t moved = 1;; moved += 2) {
        if (b == start) {
            move_line(l.line(a), l.spare, l.bytes);
            return moved;
        }
        move_line(l.line(a), l.line(b), l.bytes);
        l.flag[b] = 1;
        const std::uint64_t next_a = source_of_source(a);
        if (next_a == start) {
            move_line(l.line(b), l.spare, l.bytes);
            return moved + 1;
        }
        move_line(l.line(b), l.line(next_a), l.bytes);
        l.flag[next_a] = 1;
        b = source_of_source(b);
        a = next_a;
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
    // double step's product stays below 2^28.
    const Divisor by_rows(rows, 24);
    const Divisor by_last(lines - 1, 28);
    const auto source_of = [&](std::uint64_t index) {
        const std::uint64_t q = by_rows.quotient(index);
        return (index - q * rows) * planes + q;
    };
    const std::uint64_t planes_squared = planes * planes;
    const auto source_of_source = [&](std::uint64_t index) {
        return by_last.remainder(index * planes_squared);
    };

    // Index 0 and the last index map to themselves; once every other line
    // has been moved, the flags after the last start need no look.
    std::uint64_t left = lines - 2;
    for (std::uint64_t i = 1; left > 0 && i + 1 < lines; ++i) {
        if (l.flag[i] != 0) continue;
        left -= planes <= 4 ? walk_cycle_two_chains(l, i, source_of, source_of_source)
                            : walk_cycle(l, i, source_of);
    }
}

}  // namespace vod
