/*
 * Follows a picture from a PNG or BMP to a PCX file for a screen of 16 colours. The first tests
 * take the steps one at a time: telling the format, decoding, fitting to the screen, choosing a
 * palette and dithering. Then the import command runs as a whole, and the file it writes is
 * decoded and compared with the copy of the result it wrote beside it. The source pictures are
 * computed from a colour function, so the expected pixels are known exactly. The steps share one
 * layout: red, green and blue bytes per pixel, row by row from the top.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "formats/ega_colours.hpp"
#include "kvtool/commands.hpp"
#include "os/whole_file.hpp"
#include "scratch_folder.hpp"
#include "toolkit/pictures/dithering.hpp"
#include "toolkit/pictures/picture_fit.hpp"
#include "toolkit/pictures/shown_picture.hpp"

namespace vod::toolkit {
namespace {

using kvtool::Arguments;
using kvtool::ExitStatus;
using kvtool::run_kvtool;

using Bytes = std::vector<std::uint8_t>;

// Appends the pixels with x running fastest, so pixel (x, y) starts at byte (y * width + x) * 3.
// bmp_of and the comparisons with decoded pictures depend on this order.
RgbPicture picture_of(int w, int h, const std::function<Rgb(int, int)>& colour) {
    RgbPicture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            p.rgb.insert(p.rgb.end(), {c.red, c.green, c.blue});
        }
    return p;
}

// A 24-bit BMP of the picture, rows bottom-up, each padded to 4 bytes.
Bytes bmp_of(const RgbPicture& p) {
    // Five pixels take 15 bytes, and (15 + 3) / 4 * 4 makes 16. The division must come first,
    // since it is what rounds.
    const int row = (p.width * 3 + 3) / 4 * 4;
    const int size = 54 + row * p.height;
    // The zeros also serve as row padding and as the header fields not set below, among them the
    // compression field, where 0 stands for plain pixels.
    Bytes b(static_cast<std::size_t>(size), 0);
    // Writes the lowest byte first, the order of numbers in a BMP.
    auto put32 = [&](std::size_t at, int v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    // The pixels start after a file header of 14 bytes and an info header of 40.
    put32(10, 54);
    put32(14, 40);
    put32(18, p.width);
    // A positive height means that the bottom row comes first in the file.
    put32(22, p.height);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t from = (static_cast<std::size_t>(y) * p.width + x) * 3;
            // In a picture of 5 x 3 the top row goes to 54 + 2 * 16 = 86, the last 16 of the 102
            // bytes.
            const std::size_t to = 54 + static_cast<std::size_t>((p.height - 1 - y) * row + x * 3);
            // A BMP pixel has blue first, so red and blue change places.
            b[to] = p.rgb[from + 2];
            b[to + 1] = p.rgb[from + 1];
            b[to + 2] = p.rgb[from];
        }
    return b;
}

// A signature counts only when it is there in full: three bytes of the PNG one are not enough, and
// an empty file has to give unknown as well.
TEST(KvtoolImport, TellsTheFormatsByTheirFirstBytes) {
    const struct {
        Bytes bytes;
        PictureFormat format;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0}, PictureFormat::png},
        {{0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::jpeg},
        {{'G', 'I', 'F', '8', '9', 'a'}, PictureFormat::gif},
        {{'B', 'M', 0, 0}, PictureFormat::bmp},
        {{0x0A, 5, 1, 1}, PictureFormat::unknown},  // a PCX is no source
        {{0x89, 'P', 'N'}, PictureFormat::unknown},
        {{}, PictureFormat::unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(picture_format(c.bytes), c.format);
}

TEST(KvtoolImport, DecodesPngAndBmpAndRefusesDamagedPictures) {
    // Red grows with x, green with y, and blue stays at 7, so swapped channels, mirrored rows or a
    // picture upside down would all show. The largest values, 4 * 50 = 200 and 2 * 90 = 180, fit
    // in a byte.
    const RgbPicture p = picture_of(5, 3, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 90), 7};
    });
    for (const Bytes& file : {encode_png(p.rgb, p.width, p.height), bmp_of(p)}) {
        const DecodedPicture d = decode_picture(file);
        ASSERT_EQ(d.status, DecodeStatus::decoded) << d.reason;
        EXPECT_EQ(d.picture.width, 5);
        EXPECT_EQ(d.picture.height, 3);
        EXPECT_EQ(d.picture.rgb, p.rgb);
    }
    Bytes cut = encode_png(p.rgb, p.width, p.height);
    // The PNG signature and its first chunk take 8 + 25 = 33 bytes, so 40 keeps the picture's size
    // and cuts into the next chunk. The format can still be told, and the answer must be damaged,
    // not unknown_format.
    cut.resize(40);
    EXPECT_EQ(decode_picture(cut).status, DecodeStatus::damaged);
    EXPECT_EQ(decode_picture(Bytes{'h', 'e', 'l', 'l', 'o'}).status, DecodeStatus::unknown_format);
    // A header that claims a picture of 2^31 pixels is refused before decoding.
    Bytes huge = bmp_of(p);
    // With the low byte first, FF FF makes the width 65535 and FF 7F the height 32767, while the
    // file keeps its 102 bytes.
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[22] = 0xFF;
    huge[23] = 0x7F;
    EXPECT_NE(decode_picture(huge).status, DecodeStatus::decoded);
}

// The picture is scaled down to fit the box, and its lines are also reduced for screens with
// fewer, taller ones. 4000 x 1000 becomes 640 x 160 by its width alone. 320 x 240 at 25 rows keeps
// its width, but its height becomes 240 * 200 / 480 = 100. No side may reach 0: 5000 x 1 would be
// 0.128 high and is given 1.
TEST(KvtoolImport, FitsThePictureToTheScreenItIsMeantFor) {
    const struct {
        PictureSize source;
        int rows;
        PictureSize box;
        PictureSize want;
    } cases[] = {
        {{1000, 1000}, 60, {640, 480}, {480, 480}}, {{4000, 1000}, 60, {640, 480}, {640, 160}},
        {{320, 200}, 60, {640, 480}, {320, 200}},  // never made larger
        {{640, 480}, 43, {640, 350}, {640, 350}},  // taller pixels: the same look
        {{640, 480}, 25, {640, 200}, {640, 200}},   {{320, 240}, 25, {640, 200}, {320, 100}},
        {{640, 480}, 60, {100, 100}, {100, 75}},    {{1, 1}, 25, {640, 200}, {1, 1}},
        {{5000, 1}, 60, {640, 480}, {640, 1}},
    };
    for (const auto& c : cases) {
        // The mode is dereferenced without a test, so the table may hold only row counts that
        // screen_mode knows; 30 is not one of them.
        const PictureSize got = fitted_size(c.source, *screen_mode(c.rows), c.box);
        EXPECT_EQ(got, c.want) << c.source.width << "x" << c.source.height << " at " << c.rows;
    }
    EXPECT_FALSE(screen_mode(30));
}

TEST(KvtoolImport, ChoosesThePicturesOwnColoursWhenItHasAtMostSixteenEgaColours) {
    // Sixteen EGA colours none of which is in the standard palette but 0.
    const std::uint8_t wanted[16] = {0, 6, 9, 11, 13, 16, 18, 20, 22, 24, 26, 28, 33, 40, 48, 54};
    // x / 4 turns the 64 columns into 16 stripes, one for each entry of wanted.
    const RgbPicture p = picture_of(64, 16, [&](int x, int) { return ega_to_rgb(wanted[x / 4]); });
    const EgaPalette palette = choose_ega_palette(p);
    std::array<Rgb, 16> colours{};
    // The palette holds EGA colour numbers while dithering compares RGB, so the entries are
    // translated in place: index i means the same colour in both arrays.
    for (std::size_t i = 0; i < 16; ++i) colours[i] = ega_to_rgb(palette[i]);
    for (const std::uint8_t w : wanted)
        EXPECT_NE(std::find(palette.begin(), palette.end(), w), palette.end()) << int(w);
    const auto indices = dither_picture(p, colours, Dither::none);
    std::vector<std::uint8_t> shown;
    for (const std::uint8_t i : indices)
        shown.insert(shown.end(), {colours[i].red, colours[i].green, colours[i].blue});
    // Each source colour is itself an entry, so the nearest one is at distance 0 and the error
    // must be exactly 0, not just small.
    EXPECT_EQ(rms_error(p.rgb, shown), 0.0);
    EXPECT_EQ(palette[0], 0);  // black keeps the place of black
}

TEST(KvtoolImport, PutsChosenColoursInTheirStandardPlaces) {
    const EgaPalette standard = standard_ega_palette();
    // The standard colours run from right to left, with entry 15 at x = 0. A palette filled in
    // order of appearance would come out reversed, so this passes only if each colour returns to
    // its own index.
    const RgbPicture p = picture_of(
        16, 1, [&](int x, int) { return ega_to_rgb(standard[static_cast<std::size_t>(15 - x)]); });
    EXPECT_EQ(choose_ega_palette(p), standard);
}

TEST(KvtoolImport, DitheringKeepsTheMeanOfAGreyBetweenTwoColours) {
    const RgbPicture grey = picture_of(64, 64, [](int, int) { return Rgb{128, 128, 128}; });
    std::array<Rgb, 16> colours{};
    // Black and white are the only colours to choose from, so a mean of 128 needs about 4096 * 128
    // / 255, or 2056, white pixels.
    colours.fill(Rgb{0, 0, 0});
    colours[15] = Rgb{255, 255, 255};
    for (const Dither d : {Dither::floyd_steinberg, Dither::ordered}) {
        const auto indices = dither_picture(grey, colours, d);
        double mean = 0;
        for (const std::uint8_t i : indices) mean += colours[i].red;
        mean /= static_cast<double>(indices.size());
        // Eight levels allow about 128 white pixels more or fewer.
        EXPECT_NEAR(mean, 128.0, 8.0) << static_cast<int>(d);
    }
    // Without dithering, equal pixels must get one and the same index, although fifteen entries
    // hold the same black.
    const auto plain = dither_picture(grey, colours, Dither::none);
    EXPECT_TRUE(
        std::all_of(plain.begin(), plain.end(), [&](std::uint8_t i) { return i == plain[0]; }));
    EXPECT_EQ(parse_dither("fs"), Dither::floyd_steinberg);
    // Names are matched with their case, and one that is not known gives an empty result.
    EXPECT_FALSE(parse_dither("FS"));
}

// Floyd-Steinberg passes on all of each pixel's error, so that a flat tone
// keeps its mean colour: in grey between black and white, and in a colour
// between the standard 16, channel by channel.
TEST(KvtoolImport, FloydSteinbergKeepsTheMeanColourOfAFlatTone) {
    std::array<Rgb, 16> two{};
    two.fill(Rgb{0, 0, 0});
    two[15] = Rgb{255, 255, 255};
    std::array<Rgb, 16> standard{};
    for (std::size_t i = 0; i < 16; ++i) standard[i] = ega_to_rgb(standard_ega_palette()[i]);
    // Holds a pointer to its palette, so both arrays must outlive the loop over the tones.
    struct Tone {
        Rgb colour;
        const std::array<Rgb, 16>* colours;
    };
    for (const Tone& t :
         {Tone{{40, 40, 40}, &two}, Tone{{128, 128, 128}, &two}, Tone{{200, 200, 200}, &two},
          Tone{{200, 120, 40}, &standard}, Tone{{120, 60, 150}, &standard}}) {
        const RgbPicture flat = picture_of(96, 96, [&](int, int) { return t.colour; });
        const auto indices = dither_picture(flat, *t.colours, Dither::floyd_steinberg);
        // Each channel has its own mean, so too much red cannot be hidden by too little blue. In
        // black and white one pixel of 9216 moves the mean by about 0.028, so the tolerance of 1
        // allows some 36 pixels: the tone 40 needs about 1446 white ones.
        double mean[3] = {0, 0, 0};
        for (const std::uint8_t i : indices) {
            mean[0] += (*t.colours)[i].red;
            mean[1] += (*t.colours)[i].green;
            mean[2] += (*t.colours)[i].blue;
        }
        const double want[3] = {double(t.colour.red), double(t.colour.green),
                                double(t.colour.blue)};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(mean[k] / static_cast<double>(indices.size()), want[k], 1.0)
                << "tone " << int(t.colour.red) << "," << int(t.colour.green) << ","
                << int(t.colour.blue) << " channel " << k;
    }
}

// The file written shows, through the loader the viewer uses and in the
// palette of its header, exactly the picture the import computed.
TEST(KvtoolImport, WritesAPcxTheViewerShowsAsComputed) {
    testing_support::ScratchFolder folder("kvtool-import");
    // Larger than the 640 x 480 screen and full of ramps, so the import has to reduce both size
    // and colours. Dividing by 899 and 499 makes the red and green ramps end at exactly 255.
    const RgbPicture photo = picture_of(900, 500, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x * 255 / 899),
                   static_cast<std::uint8_t>(y * 255 / 499),
                   static_cast<std::uint8_t>((x + y) % 256)};
    });
    const Bytes png = encode_png(photo.rgb, photo.width, photo.height);
    ASSERT_EQ(write_whole_file("photo.png", png), WriteStatus::written);
    // Each round writes photo.pcx and result.ppm over those of the round before.
    for (const char* rows : {"60", "43", "25"}) {
        std::ostringstream out, err;
        const ExitStatus status = run_kvtool(
            {"import", "--rows", rows, "--result-copy", "result.ppm", "photo.png", "photo.pcx"},
            out, err);
        ASSERT_EQ(status, ExitStatus::ok) << err.str();
        const WholeFile pcx = read_whole_file("photo.pcx");
        const auto shown = decode_shown_picture(pcx.bytes, true);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, 640);
        // 900 x 500 brought to a width of 640 is 355.6 high, so 356 at 60 rows. The other screens
        // take 350 / 480 and 200 / 480 of that, which gives 259 and 148.
        const int want_height = std::string(rows) == "60"   ? 356
                                : std::string(rows) == "43" ? 259
                                                            : 148;
        EXPECT_EQ(shown->height, want_height) << rows;
        const WholeFile result = read_whole_file("result.ppm");
        const std::string head = "P6\n640 " + std::to_string(want_height) + "\n255\n";
        // Stops the test before the iterators below could run past the end of a short file.
        ASSERT_GT(result.bytes.size(), head.size());
        EXPECT_EQ(std::string(result.bytes.begin(),
                              result.bytes.begin() + static_cast<long>(head.size())),
                  head);
        EXPECT_EQ(Bytes(result.bytes.begin() + static_cast<long>(head.size()), result.bytes.end()),
                  picture_rgb(*shown));
        EXPECT_NE(out.str().find("colour error against the scaled picture"), std::string::npos);
    }
}

TEST(KvtoolImport, RefusesBadOptionsAndPictures) {
    testing_support::ScratchFolder folder("kvtool-import");
    ASSERT_EQ(write_whole_file("text.png", Bytes{'n', 'o'}), WriteStatus::written);
    // The usage cases name a.png, which is not there, and still expect a complaint about the
    // arguments, so these are judged before the picture is opened. 60x must not pass as 60, and
    // text.png is refused for its bytes, whatever its name says.
    const struct {
        Arguments args;
        ExitStatus status;
        const char* complaint;
    } cases[] = {
        {{"import", "a.png"}, ExitStatus::usage, "give the picture and the .PCX file"},
        {{"import", "--rows", "30", "a.png", "b.pcx"}, ExitStatus::usage, "25, 43 or 60"},
        {{"import", "--rows", "60x", "a.png", "b.pcx"}, ExitStatus::usage, "25, 43 or 60"},
        {{"import", "--size", "700x10", "a.png", "b.pcx"}, ExitStatus::usage, "within the screen"},
        {{"import", "--size", "10", "a.png", "b.pcx"}, ExitStatus::usage, "WIDTHxHEIGHT"},
        {{"import", "--dither", "random", "a.png", "b.pcx"},
         ExitStatus::usage,
         "none, ordered or fs"},
        {{"import", "missing.png", "b.pcx"}, ExitStatus::failed, "missing.png: no such file"},
        {{"import", "text.png", "b.pcx"}, ExitStatus::failed, "not a PNG, JPEG, GIF or BMP"},
        {{"import", ".", "b.pcx"}, ExitStatus::failed, ".: not a regular file"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(run_kvtool(c.args, out, err), c.status) << c.complaint;
        EXPECT_NE(err.str().find(c.complaint), std::string::npos) << err.str();
    }
    // A refused import must leave no output behind; the cases that name an output all use b.pcx.
    EXPECT_FALSE(read_whole_file("b.pcx").status == ReadStatus::read);
}

}  // namespace
}  // namespace vod::toolkit
