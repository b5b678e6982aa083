// pcx_tool FILE WIDTH HEIGHT PATTERN [OPTIONS]: writes a 16-colour .PCX
// picture for tests, demos and fuzzing seeds.
//
// PATTERN: bands (vertical bands of the 16 colours), rows (horizontal
// bands), checker (8-pixel squares), solid:C, random:SEED.
// OPTIONS: --planes N, --bytes-per-line N, --xmin N, --ymin N, --pad-ones
// (bits beyond the width set), --palette ega|warm (warm: reds and yellows,
// to tell a picture's own palette from the default one), --cut N (keep
// only the first N bytes of the file).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/pcx_writer.hpp"

namespace {

// Returns 2 so that main can end with "return usage()"; status 1 is left for a file that cannot be
// written.
int usage() {
    std::fprintf(stderr,
                 "usage: pcx_tool FILE WIDTH HEIGHT bands|rows|checker|solid:C|random:SEED\n"
                 "       [--planes N] [--bytes-per-line N] [--xmin N] [--ymin N] [--pad-ones]\n"
                 "       [--palette ega|warm] [--cut N]\n");
    return 2;
}

// Sixteen red, green, blue triplets, one for each colour index. Red is 255 for the first eight,
// then climbs from 192 to 248; green rises by 16 a step to 240; blue cycles through 0, 20, 40 and
// 60. All of these fit a byte.
std::array<std::uint8_t, 48> warm_palette() {
    std::array<std::uint8_t, 48> p{};
    for (int i = 0; i < 16; ++i) {
        p[static_cast<std::size_t>(i * 3)] = static_cast<std::uint8_t>(i < 8 ? 255 : 128 + i * 8);
        p[static_cast<std::size_t>(i * 3 + 1)] = static_cast<std::uint8_t>(i * 16);
        p[static_cast<std::size_t>(i * 3 + 2)] = static_cast<std::uint8_t>(i % 4 * 20);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return usage();
    const std::string file = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const std::string pattern = argv[4];
    // atoi gives 0 for text that is not a number, so such arguments end here too. The upper limit
    // is the largest 16-bit value.
    if (width < 1 || height < 1 || width > 65535 || height > 65535) return usage();

    vod::PcxImage image{width, height,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height),
                        vod::ega_default_palette()};
    vod::PcxWriteOptions options;
    // Negative means no cut; 0 is a real length and leaves an empty file.
    long cut = -1;
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        // An option whose value is absent matches no branch below and falls through to the final
        // else, which prints the usage.
        const bool has_value = i + 1 < argc;
        if (option == "--pad-ones")
            options.pad_with_ones = true;
        else if (option == "--planes" && has_value)
            options.planes = std::atoi(argv[++i]);
        else if (option == "--bytes-per-line" && has_value)
            options.bytes_per_line = std::atoi(argv[++i]);
        else if (option == "--xmin" && has_value)
            options.xmin = std::atoi(argv[++i]);
        else if (option == "--ymin" && has_value)
            options.ymin = std::atoi(argv[++i]);
        else if (option == "--cut" && has_value)
            cut = std::atol(argv[++i]);
        else if (option == "--palette" && has_value) {
            const std::string name = argv[++i];
            if (name == "warm")
                image.palette = warm_palette();
            else if (name != "ega")
                return usage();
        } else {
            return usage();
        }
    }

    // The same seed gives the same picture; random:0 starts from state 1.
    unsigned state = 1;
    if (pattern.rfind("random:", 0) == 0)
        state = static_cast<unsigned>(std::atol(pattern.c_str() + 7)) + 1;
    // The mask keeps the index within 0 to 15, so solid:17 draws colour 1. -1 marks any other
    // pattern.
    const int solid = pattern.rfind("solid:", 0) == 0 ? std::atoi(pattern.c_str() + 6) & 15 : -1;
    // Unknown names must stop here, because the last else in the pixel loop takes whatever is left
    // to be random.
    if (solid < 0 && pattern != "bands" && pattern != "rows" && pattern != "checker" &&
        pattern.rfind("random:", 0) != 0)
        return usage();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bands scale the position to 16 steps: at width 640, x = 100 gives 1600 / 640 = 2. A
            // width under 16 skips some colours. Random advances the state once a pixel, in row
            // order, and takes bits 16 to 19, as the low bits of such a generator repeat quickly.
            int c = 0;
            if (solid >= 0)
                c = solid;
            else if (pattern == "bands")
                c = x * 16 / width;
            else if (pattern == "rows")
                c = y * 16 / height;
            else if (pattern == "checker")
                c = ((x / 8 + y / 8) % 2) ? 15 : 1;
            else
                c = static_cast<int>((state = state * 1103515245u + 12345u) >> 16) & 15;
            image.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(c);
        }

    std::vector<std::uint8_t> bytes = vod::encode_pcx(image, options);
    // A cut at or beyond the encoded size leaves the file whole.
    if (cut >= 0 && static_cast<std::size_t>(cut) < bytes.size())
        bytes.resize(static_cast<std::size_t>(cut));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so it is reported here.
    if (!out) {
        std::fprintf(stderr, "pcx_tool: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
