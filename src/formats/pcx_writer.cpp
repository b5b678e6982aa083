/*
 * Builds a planar, run-length encoded picture file in memory and can save it to disk. encode_pcx
 * fills a 128-byte header, then packs the pixels into one bit line per plane, row by row, and
 * hands each line to encode_line, which appends it to the same buffer. write_pcx_file passes the
 * finished bytes on in one piece, so nothing reaches the disk before the whole picture is encoded.
 */
#include "formats/pcx_writer.hpp"

#include <algorithm>

#include "os/whole_file.hpp"

namespace vod {
namespace {

// Low byte first: 639 (27Fh) is stored as 7Fh, 02h. Only the low 16 bits are kept, and `out` must
// already reach past at + 1.
void put16(std::vector<std::uint8_t>& out, std::size_t at, int v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Runs never cross a plane line, so every line can be decoded on its own.
void encode_line(const std::vector<std::uint8_t>& line, bool run_length,
                 std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < line.size();) {
        std::size_t run = 1;
        // The count has six bits, so a run ends at 63: 70 bytes of FFh become FFh FFh, C7h FFh.
        // Without run_length the run stays 1, yet a byte such as C5h still goes out as C1h C5h.
        if (run_length)
            while (i + run < line.size() && run < 63 && line[i + run] == line[i]) ++run;
        // A byte of C0h or more would read as a run count: it goes as a run of one.
        if (run > 1 || line[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

}  // namespace

std::vector<std::uint8_t> encode_pcx(const PcxImage& image, const PcxWriteOptions& options) {
    // Width 17 gives 32 / 16 * 2 = 4 bytes.
    const int bytes_per_line =
        options.bytes_per_line > 0 ? options.bytes_per_line : (image.width + 15) / 16 * 2;
    std::vector<std::uint8_t> out(128, 0);
    out[0] = 0x0A;  // manufacturer
    out[1] = 5;     // version
    // Stays 1 even when run_length is off, since bytes of C0h or more still carry a count.
    out[2] = 1;     // run-length encoding
    out[3] = 1;     // bits per pixel per plane
    put16(out, 4, options.xmin);
    put16(out, 6, options.ymin);
    // The far corner is inclusive: width 640 from xmin 0 stores 639.
    put16(out, 8, options.xmin + image.width - 1);
    put16(out, 10, options.ymin + image.height - 1);
    put16(out, 12, 72);
    put16(out, 14, 72);
    std::copy(image.palette.begin(), image.palette.end(), out.begin() + 16);
    out[65] = static_cast<std::uint8_t>(options.planes);
    put16(out, 66, bytes_per_line);
    put16(out, 68, 1);  // palette kind: colour

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytes_per_line));
    for (int y = 0; y < image.height; ++y) {
        for (int plane = 0; plane < options.planes; ++plane) {
            // The line buffer is reused and bits are only ORed in, so it must be cleared for each
            // plane.
            std::fill(line.begin(), line.end(), std::uint8_t{0});
            // Covers the padding bits too; with a narrow bytes_per_line the pixels beyond it are
            // left out.
            for (int x = 0; x < bytes_per_line * 8; ++x) {
                bool bit = options.pad_with_ones;
                if (x < image.width) {
                    const std::uint8_t colour =
                        image.pixels[static_cast<std::size_t>(y) * image.width + x];
                    // Plane 0 takes the lowest colour bit: colour 5 sets planes 0 and 2. Planes
                    // from 8 up stay zero within the width.
                    bit = plane < 8 && ((colour >> plane) & 1) != 0;
                }
                // The leftmost pixel is the top bit: x = 10 sets 20h in byte 1.
                if (bit)
                    line[static_cast<std::size_t>(x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
            encode_line(line, options.run_length, out);
        }
    }
    return out;
}

bool write_pcx_file(const std::string& path, const PcxImage& image,
                    const PcxWriteOptions& options) {
    const std::vector<std::uint8_t> bytes = encode_pcx(image, options);
    return write_whole_file(path, bytes) == WriteStatus::written;
}

std::array<std::uint8_t, 48> ega_default_palette() {
    static constexpr std::uint8_t rgb[16][3] = {
        {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    std::array<std::uint8_t, 48> p{};
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) p[static_cast<std::size_t>(i * 3 + k)] = rgb[i][k];
    return p;
}

}  // namespace vod
