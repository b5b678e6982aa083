// The loader against other programs' pictures: 16-colour files made by
// netpbm's ppmtopcx and two-colour files made by ImageMagick are decoded
// pixel for pixel as netpbm's pcxtoppm and Pillow decode them; and the
// project's own writer makes files that both read as intended. Each case
// runs when its programs are installed (Debian: netpbm, imagemagick,
// python3-pil) and is skipped otherwise.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "formats/pcx_loader.hpp"
#include "formats/pcx_writer.hpp"
#include "os/process.hpp"
#include "pcx_reference.hpp"
#include "viewer_rig.hpp"

namespace vod {
namespace {

using testing_support::random_picture;
using testing_support::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;

// Runs a command line through the shell (the test's own plumbing, for the
// peers' pipes); true when it exits 0.
bool sh(const std::string& command) {
    int status = -1;
    return run_child("/bin/sh", {"sh", "-c", command + " 2>/dev/null"}, &status) ==
               StartFailure::none &&
           status == 0;
}

std::string imagemagick() {
    // /usr/local may hold a stand-in that is not ImageMagick.
    for (const char* name : {"convert-im6.q16", "convert-im7.q16", "magick", "convert"})
        if (sh(std::string(name) + " -version | grep -q ImageMagick")) return name;
    return {};
}

std::string python_with_pillow() {
    for (const char* name : {"/usr/bin/python3", "python3"})
        if (sh(std::string(name) + " -c 'import PIL'")) return name;
    return {};
}

Bytes read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// The pixels of a binary PPM (P6, maxval 255) as RGB triples.
struct Rgb8 {
    int width = 0, height = 0;
    Bytes rgb;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

Rgb8 read_ppm(const std::string& path) {
    const Bytes bytes = read_file(path);
    std::string head(bytes.begin(),
                     bytes.begin() + static_cast<long>(std::min<std::size_t>(bytes.size(), 64)));
    std::istringstream in(head);
    std::string magic;
    int maxval = 0;
    Rgb8 out;
    in >> magic >> out.width >> out.height >> maxval;
    if (magic != "P6" || maxval != 255) return {};
    const std::size_t start = static_cast<std::size_t>(in.tellg()) + 1;
    const std::size_t n = static_cast<std::size_t>(out.width) * out.height * 3;
    if (bytes.size() < start + n) return {};
    out.rgb.assign(bytes.begin() + static_cast<long>(start),
                   bytes.begin() + static_cast<long>(start + n));
    return out;
}

void write_ppm(const std::string& path, const PcxImage& image) {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (std::uint8_t c : image.pixels)
        f.write(reinterpret_cast<const char*>(&image.palette[c * 3u]), 3);
}

// Our reading: each pixel's colour index from the planes the file has,
// through the header's colour map, over the picture's width. A picture of
// one plane is black and white, as the format's monochrome pictures are
// (their colour map is often left empty).
Rgb8 our_reading(const std::string& path) {
    const Bytes file = read_file(path);
    PcxMemorySource source(file);
    const PcxPicture p = load_pcx_picture(source, 4);
    EXPECT_EQ(p.code, pcx_result::shown);
    if (p.code != pcx_result::shown) return {};
    const PcxLayout& l = p.layout;
    Rgb8 out{static_cast<int>(l.width), static_cast<int>(l.rows), {}};
    const std::size_t bpl = static_cast<std::size_t>(l.bytes_per_line);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int index = 0;
            for (int plane = 0; plane < std::min(l.planes, 4); ++plane) {
                const std::uint8_t byte =
                    p.work
                        ->data()[(static_cast<std::size_t>(plane) * out.height + y) * bpl + x / 8];
                index |= ((byte >> (7 - x % 8)) & 1) << plane;
            }
            for (int k = 0; k < 3; ++k)
                out.rgb.push_back(
                    l.planes == 1 ? static_cast<std::uint8_t>(index * 255)
                                  : p.header.colour_map[static_cast<std::size_t>(index * 3 + k)]);
        }
    return out;
}

Rgb8 rgb_of(const PcxImage& image) {
    Rgb8 out{image.width, image.height, {}};
    for (std::uint8_t c : image.pixels)
        for (int k = 0; k < 3; ++k)
            out.rgb.push_back(image.palette[c * 3u + static_cast<unsigned>(k)]);
    return out;
}

// Pillow takes the planes of a line to be as long as the width needs, so it
// misreads pictures of several planes whose lines are padded to an even
// length (as the format asks) when the width needs an odd number of bytes.
bool pillow_reads_lines_of(const Bytes& file) {
    const int width = (file[8] | file[9] << 8) - (file[4] | file[5] << 8) + 1;
    const int bytes_per_line = file[66] | file[67] << 8;
    return file[65] == 1 || bytes_per_line == (width + 7) / 8;
}

// The peers' readings of a file; those whose program is missing are left out.
std::vector<std::pair<std::string, Rgb8>> peer_readings(const std::string& pcx) {
    std::vector<std::pair<std::string, Rgb8>> readings;
    if (sh("pcxtoppm " + pcx + " > netpbm.ppm"))
        readings.emplace_back("pcxtoppm", read_ppm("netpbm.ppm"));
    const std::string python = python_with_pillow();
    if (!python.empty() && pillow_reads_lines_of(read_file(pcx)) &&
        sh(python +
           " -c 'import sys; from PIL import Image; "
           "Image.open(sys.argv[1]).convert(\"RGB\").save(sys.argv[2])' " +
           pcx + " pillow.ppm"))
        readings.emplace_back("Pillow", read_ppm("pillow.ppm"));
    return readings;
}

void expect_same_as_peers(const std::string& pcx, const Rgb8& ours) {
    const auto readings = peer_readings(pcx);
    if (readings.empty()) GTEST_SKIP() << "neither pcxtoppm nor Pillow is installed";
    for (const auto& [peer, reading] : readings) {
        SCOPED_TRACE(peer);
        ASSERT_EQ(reading.width, ours.width);
        ASSERT_EQ(reading.height, ours.height);
        EXPECT_TRUE(reading.rgb == ours.rgb);
    }
}

struct PeerTest : ::testing::Test {
    ScratchFolder folder;
};

TEST_F(PeerTest, SixteenColourPicturesFromPpmtopcx) {
    if (!sh("command -v ppmtopcx > /dev/null")) GTEST_SKIP() << "ppmtopcx is not installed";
    // 37 pixels: ppmtopcx writes lines of 5 bytes, an odd length.
    for (const auto& [w, h] :
         {std::pair{203, 57}, std::pair{640, 480}, std::pair{16, 3}, std::pair{37, 9}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        write_ppm("in.ppm", random_picture(w, h, 17, 3));
        ASSERT_TRUE(sh("ppmtopcx in.ppm > peer.pcx"));
        const Bytes file = read_file("peer.pcx");
        ASSERT_GE(file.size(), pcx_header_size);
        ASSERT_EQ(file[65], 4);  // 4 planes of 1 bit: the designer's kind of picture
        ASSERT_EQ(file[3], 1);
        expect_same_as_peers("peer.pcx", our_reading("peer.pcx"));
    }
}

TEST_F(PeerTest, TwoColourPicturesFromImageMagick) {
    const std::string convert = imagemagick();
    if (convert.empty()) GTEST_SKIP() << "ImageMagick is not installed";
    // Reduced from many colours to two, ImageMagick writes one plane of 1
    // bit (a picture that is black and white already comes out as RGB).
    write_ppm("in.ppm", random_picture(301, 41, 5, 2));
    ASSERT_TRUE(sh(convert + " in.ppm -colors 2 -type palette -depth 1 pcx:peer.pcx"));
    const Bytes file = read_file("peer.pcx");
    ASSERT_GE(file.size(), pcx_header_size);
    ASSERT_EQ(file[65], 1);  // one plane of 1 bit
    ASSERT_EQ(file[3], 1);
    expect_same_as_peers("peer.pcx", our_reading("peer.pcx"));
}

// The benchmark's pictures, made by netpbm as authors' pictures look (a
// dithered photo-like picture and flat areas of the 16 colours), read as the
// peers read them, and the same through the load for a screen.
TEST_F(PeerTest, AuthorsPicturesMadeWithNetpbm) {
    if (!sh("command -v ppmforge pgmnoise rgb3toppm pamcomp pnmremap pamcat ppmtopcx > /dev/null"))
        GTEST_SKIP() << "netpbm is not installed";
    const std::string maker = VOD_TEST_DATA_DIR "/../../bench/make_pictures.sh";
    ASSERT_TRUE(sh("bash " + maker + " pictures 640x480 320x200"));
    for (const char* name : {"photo_640x480", "flat_640x480", "photo_320x200", "flat_320x200"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("pictures/") + name + ".pcx";
        const Rgb8 ours = our_reading(path);
        expect_same_as_peers(path, ours);
        const Bytes file = read_file(path);
        PcxMemorySource whole(file), for_screen(file);
        const PcxPicture a = load_pcx_picture(whole, 4);
        const PcxPicture b = load_pcx_picture(for_screen, PcxScreen{640, 480, 4, 0, 0});
        ASSERT_EQ(b.code, pcx_result::shown);
        EXPECT_TRUE(
            std::equal(a.work->data(), a.work->data() + a.layout.image_bytes, b.work->data()));
    }
}

// The writer that makes the fixtures and the demo's pictures writes files
// the peers read as the picture that was meant.
TEST_F(PeerTest, TheWritersPicturesReadTheSameElsewhere) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{37, 9}, std::pair{1, 1}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const PcxImage image = random_picture(w, h, 23, 4);
        ASSERT_TRUE(write_pcx_file("ours.pcx", image));
        EXPECT_TRUE(our_reading("ours.pcx") == rgb_of(image));
        expect_same_as_peers("ours.pcx", rgb_of(image));
    }
}

}  // namespace
}  // namespace vod
