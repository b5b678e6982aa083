#pragma once
// The .PCX picture loader. A picture is read into one work block: the image
// area (plane lines x bytes per line), a spare line, one flag byte per plane
// line, and the compressed data, which is read chunk by chunk into the tail
// of the same block and decoded towards its front. The decoded lines are
// reordered in place into the driver's image layout (all lines of plane 0,
// then plane 1, ...), the ragged right edge is merged with the screen under
// it, and the picture is put on the screen (viewer/pcx_show.hpp).
//
// The block keeps either the whole picture or, when the picture is shown,
// only the part the screen can show: the rows, the bytes of each plane line
// and the planes that fall on it. Whatever the header declares, a picture
// for the screen then takes at most the screen's size plus one chunk (put at
// a negative x that is not a multiple of 8, one byte a line more).
//
// Every file is decoded as run-length data with 1 bit per pixel per plane;
// the header's manufacturer, version, encoding and bits per pixel are not
// looked at. Hostile headers never lead to a write or read outside the work
// block: sizes are computed in 64 bits and checked before anything is
// allocated, output beyond the kept part is dropped, and a picture with
// fewer planes than the screen shows the missing planes as 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "os/memory.hpp"
#include "os/streams.hpp"

namespace vod {

// Result codes of the loader.
namespace pcx_result {
inline constexpr int shown = 0;
inline constexpr int cannot_open = -2;
inline constexpr int cannot_read = -4;
inline constexpr int cannot_close = -6;
inline constexpr int no_memory = 12;
}  // namespace pcx_result

inline constexpr std::size_t pcx_header_size = 128;
inline constexpr std::size_t pcx_chunk_size = 61440;  // F000h

// The header fields the loader reads.
struct PcxHeader {
    std::uint16_t xmin = 0;
    std::uint16_t ymin = 0;
    std::uint16_t xmax = 0;
    std::uint16_t ymax = 0;
    std::array<std::uint8_t, 48> colour_map{};
    std::uint8_t planes = 0;
    std::uint16_t bytes_per_line = 0;
};

PcxHeader parse_pcx_header(std::span<const std::uint8_t, pcx_header_size> bytes);

// The screen a picture is loaded for: its size and planes, and the pixel
// at which the picture's top-left corner is put.
struct PcxScreen {
    int width_px = 0;
    int height_px = 0;
    int planes = 0;
    int x_px = 0;
    int y_px = 0;
};

// The part of the picture the work block keeps: rows first_row onwards, the
// first `planes` planes, and bytes first_byte onwards of each plane line.
// Its lines are stored as the file orders them (each row's planes one after
// the other) until they are reordered.
struct PcxKept {
    std::int64_t first_row = 0;
    std::int64_t rows = 0;
    int planes = 0;
    std::int64_t first_byte = 0;
    std::int64_t bytes_per_line = 0;
    std::int64_t plane_lines = 0;  // planes x rows
    std::int64_t image_bytes = 0;  // plane lines x bytes per line
    // Some decoded bytes are not kept: rows before the first, planes after
    // the kept ones, bytes of a line outside the kept ones.
    bool gapped = false;
};

// The quantities derived from a header, all in bytes or pixels, and where
// the parts of the work block begin.
struct PcxLayout {
    std::int64_t width = 0;  // xmax - xmin + 1 (0 or less is kept)
    std::int64_t rows = 0;   // ymax - ymin + 1, never below 0
    int planes = 0;
    std::int64_t bytes_per_line = 0;
    std::int64_t plane_lines = 0;   // planes x rows
    std::int64_t image_bytes = 0;   // plane lines x bytes per line
    std::int64_t padding = 0;       // bytes per line x 8 - width
    PcxKept kept{};                 // what the block holds of it
    std::int64_t spare_offset = 0;  // the spare line, after the kept image area
    std::int64_t flags_offset = 0;  // one byte per kept plane line, after it
    // The whole block: the three parts, and at least the screen's planes x
    // kept rows lines, so that the driver's put image never reads past it.
    // When some decoded bytes are dropped, the compressed data needs more
    // of it than it takes in the kept part: the block then has room for a
    // whole chunk after the kept image area.
    std::int64_t work_size = 0;
    // Lines the screen shows: screen planes x kept rows.
    std::int64_t shown_lines = 0;
};

// The whole picture.
PcxLayout pcx_layout(const PcxHeader& header, int screen_planes);
// What `screen` shows of the picture, put at its x_px, y_px.
PcxLayout pcx_layout(const PcxHeader& header, const PcxScreen& screen);

// True when the work block fits the largest block the designer hands out.
bool pcx_fits_memory(const PcxLayout& layout);

// Decodes in_count bytes of run-length data that start at work[in_start],
// writing at work[out] and moving out on; output at or beyond out_end is
// dropped. A run whose output reaches its own value byte stops the decoding
// (the run itself is complete). Returns the input bytes left unconsumed, to
// be read again with the next chunk. The output starts at or before the
// input, as in the loader.
std::size_t decode_pcx_run_length(std::span<std::uint8_t> work, std::size_t& out,
                                  std::size_t out_end, std::size_t in_start, std::size_t in_count);

// Moves kept plane line r x planes + p to index p x rows + r (planes and
// rows of the kept part), in place, with the spare line and the flag bytes
// of the layout. The flags must be 0 on entry.
void reorder_picture_planes(std::span<std::uint8_t> work, const PcxLayout& layout);

// Replaces the pixels beyond the picture's width in the last 16 pixels of
// every shown line by those of `column`, the 16-pixel-wide screen column
// that ends at the picture's right edge over the kept rows, in the driver's
// image layout. Of those two bytes of a line, only the kept ones change.
void mask_right_edge(std::span<std::uint8_t> work, const PcxLayout& layout,
                     std::span<const std::uint8_t> column);

// Where a loader reads its file: a stream, or memory in tests and fuzzing.
class PcxSource {
public:
    virtual ~PcxSource() = default;
    // Reads up to `count` bytes; fewer means the end of the file or an error.
    virtual std::size_t read(std::uint8_t* to, std::size_t count) = 0;
    // Moves the read position back; false when that fails.
    virtual bool seek_back(std::size_t count) = 0;
    // The length of the whole file, or -1 when it cannot be taken.
    virtual std::int64_t length() = 0;
};

// A stream opened by the caller, read from its start at offsets through
// Stream::read_at: straight into the block, without the stream's buffer and
// whatever its position, each read passing the fault plans. A read that
// fails gives the bytes that came before it.
class PcxFileSource final : public PcxSource {
public:
    explicit PcxFileSource(Stream& stream) : stream_(stream) {}
    std::size_t read(std::uint8_t* to, std::size_t count) override;
    bool seek_back(std::size_t count) override;
    std::int64_t length() override;

private:
    Stream& stream_;
    std::int64_t offset_ = 0;  // where the next read starts
};

// A file held in memory.
class PcxMemorySource final : public PcxSource {
public:
    explicit PcxMemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::uint8_t* to, std::size_t count) override;
    bool seek_back(std::size_t count) override;
    std::int64_t length() override { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// A picture decoded and reordered in its work block, not yet on the screen.
struct PcxPicture {
    int code = pcx_result::shown;  // shown (decoded), cannot_read or no_memory
    PcxHeader header{};
    PcxLayout layout{};
    BlockPtr work;
};

// Reads the header, allocates the work block, decodes the data chunk by
// chunk and reorders the planes. The source is read from its start. The
// block keeps the whole picture.
PcxPicture load_pcx_picture(PcxSource& source, int screen_planes);
// The same, keeping only what `screen` shows (pcx_layout above).
PcxPicture load_pcx_picture(PcxSource& source, const PcxScreen& screen);

}  // namespace vod
