#pragma once
// A writer of 16-colour .PCX pictures as the designer's items use them: 4
// planes of 1 bit per pixel, run-length encoded line by line, with a
// 16-entry colour map in the header. For test pictures and the demo; the
// options make the deliberately odd files the loader must survive.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vod {

struct PcxImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // one colour index (0..15) a pixel, row by row
    std::array<std::uint8_t, 48> palette{};
};

struct PcxWriteOptions {
    int xmin = 0;
    int ymin = 0;
    int planes = 4;
    int bytes_per_line = 0;      // 0: the width rounded up to an even number of bytes
    bool run_length = true;      // false: every byte as a run of one where needed
    bool pad_with_ones = false;  // set the bits beyond the width (the loader masks them)
};

// The bytes of the file.
std::vector<std::uint8_t> encode_pcx(const PcxImage& image, const PcxWriteOptions& options = {});

// Writes the file; false when it cannot be written.
bool write_pcx_file(const std::string& path, const PcxImage& image,
                    const PcxWriteOptions& options = {});

// The 16 colours of the default EGA palette, as RGB triples.
std::array<std::uint8_t, 48> ega_default_palette();

}  // namespace vod
