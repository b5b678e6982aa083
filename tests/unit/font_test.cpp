// The console font reader and the code page 437 conversions.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "driver/font.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;

// The FontLoad tests read real font files from here, so they fail on a machine where these are not
// installed.
const char* const installed_folder = "/usr/share/consolefonts";

std::string gzip(const std::string& raw) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // wrapper.
    EXPECT_EQ(
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // The buffer has to hold the whole result, since deflate is called just once. With too little
    // room it would not return Z_STREAM_END.
    std::string out(deflateBound(&z, raw.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A file that cannot be opened reads as an empty string, which parse_psf refuses, so the caller's
// assertion on the parsed font catches it.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives a glyph a pattern that shows which code it came from. Row i is code * 7 + i * 31, cut to a
// byte: glyph 65 starts with 455 - 256 = 199, then 230. As 7 is odd, the first rows of codes 0 to
// 255 all differ, but codes 256 apart look the same, so glyph 299 equals glyph 43.
Glyph glyph_of(int code) {
    Glyph g{};
    for (std::size_t i = 0; i < 8; ++i)
        g[i] = static_cast<std::uint8_t>(code * 7 + static_cast<int>(i) * 31);
    return g;
}

void append_glyphs(std::string& out, int count) {
    for (int c = 0; c < count; ++c)
        for (const std::uint8_t b : glyph_of(c)) out += static_cast<char>(b);
}

// Low byte first, as PSF 2 stores its header fields: 300 (12Ch) becomes 2C 01 00 00.
void append_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

// PSF 1 with 256 glyphs and a table: glyph 65 is U+0041 and U+0391, glyph
// 2 is U+263B with a sequence after it, every other glyph has no entry.
std::string psf1_with_table() {
    // Two magic bytes, a mode byte whose 02 announces the Unicode table, and the glyph height of
    // 8, which is also the bytes per glyph.
    std::string f = {'\x36', '\x04', '\x02', '\x08'};
    append_glyphs(f, 256);
    auto u16 = [&](unsigned v) {
        f += static_cast<char>(v & 0xFF);
        f += static_cast<char>(v >> 8);
    };
    // The table holds no glyph numbers: an entry belongs to a glyph by its place alone. So even a
    // glyph without characters needs its FFFFh terminator, or the entries after it would shift by
    // one.
    for (int g = 0; g < 256; ++g) {
        if (g == 65) {
            u16(0x41);
            u16(0x391);
        }
        if (g == 2) {
            u16(0x263B);
            // FFFEh opens a sequence, here A with a combining acute accent. It lasts until the
            // terminator, and its parts must not be mapped to glyph 2 one by one.
            u16(0xFFFE);
            u16(0x41);
            u16(0x301);
        }
        u16(0xFFFF);
    }
    return f;
}

// PSF 2 with 300 glyphs of width 7 and a UTF-8 table.
std::string psf2_with_table() {
    std::string f = {'\x72', '\xB5', '\x4A', '\x86'};
    // After the magic come the version, the header size (4 + 7 * 4 = 32), the flags with 1 for a
    // Unicode table, the glyph count, the bytes per glyph, the height and the width.
    for (const std::uint32_t v : {0u, 32u, 1u, 300u, 8u, 8u, 7u}) append_u32(f, v);
    append_glyphs(f, 300);
    // Here an entry is UTF-8 text ended by FFh, and FEh opens a sequence. Neither byte can occur
    // in UTF-8, so they cannot be taken for part of a character.
    for (int g = 0; g < 300; ++g) {
        if (g == 155) f += "\xC2\xA2";  // U+00A2
        // The literal is split because a hex escape takes in as many hex digits as follow, and
        // "ab" would become part of \xFE.
        if (g == 200)
            f += "\xE2\x95\x94\xFE"
                 "ab";                  // U+2554, then a sequence
        if (g == 299) f += "\xC2\xBB";  // beyond the 256 glyphs kept
        f += '\xFF';
    }
    return f;
}

TEST(Psf, ReadsBothVersionsWithTheirUnicodeTables) {
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const std::string one = psf1_with_table();
        const auto v1 = parse_psf(compressed ? gzip(one) : one);
        ASSERT_TRUE(v1);
        EXPECT_EQ(v1->glyph_count, 256);
        EXPECT_EQ(v1->glyphs[65], glyph_of(65));
        EXPECT_EQ(v1->glyphs[255], glyph_of(255));
        EXPECT_EQ(v1->glyph_for_code_point[0x41], 65);
        EXPECT_EQ(v1->glyph_for_code_point[0x391], 65);
        EXPECT_EQ(v1->glyph_for_code_point[0x263B], 2);
        EXPECT_EQ(v1->glyph_for_code_point[0x301], -1) << "sequences are not single characters";
        EXPECT_EQ(v1->glyph_for_code_point[0x42], -1);

        const std::string two = psf2_with_table();
        const auto v2 = parse_psf(compressed ? gzip(two) : two);
        ASSERT_TRUE(v2);
        // The file holds 300 glyphs, but a code is one byte, so the first 256 are kept.
        EXPECT_EQ(v2->glyph_count, 256);
        EXPECT_EQ(v2->glyphs[200], glyph_of(200));
        EXPECT_EQ(v2->glyph_for_code_point[0xA2], 155);
        EXPECT_EQ(v2->glyph_for_code_point[0x2554], 200);
        EXPECT_EQ(v2->glyph_for_code_point['a'], -1);
        EXPECT_EQ(v2->glyph_for_code_point[0xBB], -1) << "glyph 299 is not kept";
    }
}

TEST(Psf, TruncatedFilesGiveNothing) {
    for (const std::string& full : {psf1_with_table(), psf2_with_table()}) {
        ASSERT_TRUE(parse_psf(full));
        // The longest prefix lacks just the last byte of the table, so the final terminator is
        // required too.
        for (std::size_t n = 0; n < full.size(); ++n)
            ASSERT_FALSE(parse_psf(full.substr(0, n))) << n;
        const std::string packed = gzip(full);
        // The gzip trailer is 8 bytes long, so steps of 7 hit at least one length where the
        // compressed data is complete and the trailer is not. Getting enough glyph bytes out is
        // therefore not sufficient.
        for (std::size_t n = 0; n < packed.size(); n += 7)
            ASSERT_FALSE(parse_psf(packed.substr(0, n))) << n;
    }
}

TEST(Psf, DamagedHeadersAndGarbageGiveNothing) {
    // Writes the given header fields in front of the same 256 glyphs of 8 bytes, 2080 bytes in
    // all, whatever the header claims. The flags are 0, so no table is expected.
    auto psf2 = [](std::uint32_t header, std::uint32_t count, std::uint32_t charsize,
                   std::uint32_t height, std::uint32_t width) {
        std::string f = {'\x72', '\xB5', '\x4A', '\x86'};
        for (const std::uint32_t v : {0u, header, 0u, count, charsize, height, width})
            append_u32(f, v);
        append_glyphs(f, 256);
        return f;
    };
    // The unaltered header has to parse, so that each refusal below is due to the one thing
    // changed.
    ASSERT_TRUE(parse_psf(psf2(32, 256, 8, 8, 8)));
    // In 32 bits, count * 8 + 32 would wrap round to 24 and seem to fit the file.
    EXPECT_FALSE(parse_psf(psf2(32, 0xFFFFFFFFu, 8, 8, 8)));
    // Here the header size plus 2048 glyph bytes would wrap to 2032, below the file's 2080, while
    // the glyphs would start far past its end.
    EXPECT_FALSE(parse_psf(psf2(0xFFFFFFF0u, 256, 8, 8, 8)));
    // 16 is less than the 32 bytes the header's own fields take up.
    EXPECT_FALSE(parse_psf(psf2(16, 256, 8, 8, 8)));
    EXPECT_FALSE(parse_psf(psf2(32, 256, 16, 16, 8))) << "not 8 x 8";
    EXPECT_FALSE(parse_psf(psf2(32, 256, 8, 8, 0)));
    EXPECT_FALSE(parse_psf(psf2(32, 256, 0, 8, 8)));
    // The explicit length keeps the zero byte, which would otherwise end the string.
    EXPECT_FALSE(parse_psf(std::string("\x36\x04\x00\x10", 4) + std::string(4096, 'x')))
        << "8 x 16";

    std::string bad_utf8 = psf2_with_table();
    // The table starts after 32 + 2400 bytes. Glyph 0's terminator becomes C2h, and the FFh of
    // glyph 1 that follows is no continuation byte.
    bad_utf8[32 + 300 * 8] = '\xC2';  // glyph 0's entry: a lead byte and FFh
    EXPECT_FALSE(parse_psf(bad_utf8));

    EXPECT_FALSE(parse_psf(std::string("\x1F\x8B", 2) + std::string(100, 'z')));
    EXPECT_FALSE(parse_psf(gzip(gzip(psf1_with_table())))) << "gzip inside gzip";
    EXPECT_FALSE(parse_psf(gzip(std::string(5u << 20, '\0')))) << "inflates beyond any font";

    // The fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string junk(rng() % 3000, '\0');
        for (char& c : junk) c = static_cast<char>(rng());
        // Two thirds of the rounds get a valid magic number, one version each, to reach the code
        // behind that check. The rest stay random.
        if (i % 3 == 0 && junk.size() >= 2) junk[0] = '\x36', junk[1] = '\x04';
        if (i % 3 == 1 && junk.size() >= 4) junk.replace(0, 4, "\x72\xB5\x4A\x86");
        (void)parse_psf(junk);  // must not crash or read out of bounds
    }
}

TEST(FontLoad, TheInstalledFontsGiveCodePage437) {
    std::string error;
    const auto font = Font::load(installed_folder, error);
    ASSERT_TRUE(font) << error;
    const auto base = parse_psf(file_bytes(fs::path(installed_folder) / "cp865-8x8.psf.gz"));
    const auto greek = parse_psf(file_bytes(fs::path(installed_folder) / "FullGreek-VGA8.psf.gz"));
    ASSERT_TRUE(base && greek);
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        // These three codes are ¢, ¥ and », which the loaded font takes from the second file.
        // Every other code must match the base font's glyph of the same number.
        const bool patched = c == 0x9B || c == 0x9D || c == 0xAF;
        if (!patched) {
            EXPECT_EQ(font->glyph(code), base->glyphs[code]) << c;
        }
    }
    for (const char32_t cp : {U'\u00A2', U'\u00A5', U'\u00BB'}) {
        const std::uint8_t code = utf8_to_cp437(cp == U'\u00A2'   ? "¢"
                                                : cp == U'\u00A5' ? "¥"
                                                                  : "»")[0];
        const std::int32_t g = greek->glyph_for_code_point[cp];
        // The table gives -1 for a character without a glyph, which must not be used as an index
        // below.
        ASSERT_GE(g, 0);
        EXPECT_EQ(font->glyph(code), greek->glyphs[static_cast<std::size_t>(g)]);
        EXPECT_NE(font->glyph(code), base->glyphs[code]) << "the base font has another glyph there";
    }
}

TEST(FontLoad, MissingOrDamagedFilesGiveAClearMessage) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("vod_font_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run with the same seed may have left, as the first load has to find
    // an empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string error;
    EXPECT_FALSE(Font::load(dir.string(), error));
    EXPECT_NE(error.find("cp865-8x8.psf.gz"), std::string::npos) << error;

    // The files are supplied one at a time, so each message can only be about the next obstacle.
    fs::copy_file(fs::path(installed_folder) / "cp865-8x8.psf.gz", dir / "cp865-8x8.psf.gz");
    // Emptied before each load, so that the search below cannot match the message of the load
    // before.
    error.clear();
    EXPECT_FALSE(Font::load(dir.string(), error));
    EXPECT_NE(error.find("FullGreek-VGA8.psf.gz"), std::string::npos) << error;

    // The gzip layer is intact and its content is no font, so this is reported as damage and not
    // as an absent file.
    std::ofstream(dir / "FullGreek-VGA8.psf.gz", std::ios::binary) << gzip("not a font at all");
    error.clear();
    EXPECT_FALSE(Font::load(dir.string(), error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;

    // A font without the Unicode entries the three characters need.
    std::string no_table = {'\x36', '\x04', '\x00', '\x08'};
    // This one parses as a font, but the three characters cannot be looked up in it, which needs a
    // message of its own.
    append_glyphs(no_table, 256);
    std::ofstream(dir / "FullGreek-VGA8.psf.gz", std::ios::binary | std::ios::trunc)
        << gzip(no_table);
    error.clear();
    EXPECT_FALSE(Font::load(dir.string(), error));
    EXPECT_NE(error.find("Unicode"), std::string::npos) << error;

    // The file from the step before is still there, and copy_file would throw without the
    // overwrite option.
    fs::copy_file(fs::path(installed_folder) / "FullGreek-VGA8.psf.gz",
                  dir / "FullGreek-VGA8.psf.gz", fs::copy_options::overwrite_existing);
    error.clear();
    EXPECT_TRUE(Font::load(dir.string(), error)) << error;
    fs::remove_all(dir);
}

TEST(CodePage437, TableAndConversions) {
    struct Case {
        std::uint8_t code;
        char32_t cp;
    };
    for (const Case& c :
         {Case{0x01, U'☺'}, Case{0x0F, U'☼'}, Case{0x10, U'►'}, Case{0x1F, U'▼'}, Case{0x20, U' '},
          Case{0x41, U'A'}, Case{0x7F, U'⌂'}, Case{0x80, U'Ç'}, Case{0x9B, U'¢'}, Case{0x9D, U'¥'},
          Case{0xAF, U'»'}, Case{0xB3, U'│'}, Case{0xC9, U'╔'}, Case{0xDB, U'█'}, Case{0xE1, U'ß'},
          Case{0xFE, U'■'}, Case{0xFF, U'\u00A0'}})
        EXPECT_EQ(cp437_to_unicode(c.code), c.cp) << int{c.code};

    // 256 different characters mean that no two codes share one. The way back is then unambiguous,
    // as the round trip of all the bytes confirms.
    std::set<char32_t> seen;
    std::string all;
    for (int c = 0; c < 256; ++c) {
        seen.insert(cp437_to_unicode(static_cast<std::uint8_t>(c)));
        all += static_cast<char>(c);
    }
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all)), all);

    EXPECT_EQ(cp437_to_utf8("\xC9\xCD Menu"), "╔═ Menu");
    // A character outside the code page becomes one question mark, however many bytes it had: ø
    // has two and € three.
    EXPECT_EQ(utf8_to_cp437("Ünïcødé €"),
              "\x9An\x8B"
              "c?d\x82 ?");
    // Bytes that are no UTF-8 give one question mark each, so the cut-off E2 95 gives two.
    EXPECT_EQ(utf8_to_cp437("a\xFF"
                            "b\xE2\x95"),
              "a?b??");
    EXPECT_EQ(utf8_to_cp437("\t"), "\t");
}

}  // namespace
}  // namespace vod

namespace vod {
namespace {

// A window title is UTF-8 whatever bytes an ID holds.
TEST(TitleText, KeepsUtf8AndReadsAnythingElseAsCodePage437) {
    struct Case {
        std::string text;
        std::string title;
    };
    // The choice is made for the whole text. In the third row 90h is a continuation byte with no
    // lead, and in the fourth C9h is a lead byte with nothing after it, so both texts are read as
    // code page 437. In the last two rows the bytes look like UTF-8 but encode what it forbids,
    // and each byte becomes a character of its own.
    const Case cases[] = {
        {"DEMO", "DEMO"},
        {"CAF\xC3\x89", "CAF\xC3\x89"},          // UTF-8 already: CAFÉ
        {"CAF\x90", "CAF\xC3\x89"},              // typed in the designer (code page 437): CAFÉ
        {"CAF\xC9", "CAF\xE2\x95\x94"},          // Latin-1 É is ╔ on the designer's screen too
        {"A\xC0\x80", "A\xE2\x94\x94\xC3\x87"},  // an overlong form is no UTF-8: └Ç
        {"\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},  // nor a surrogate: φáÇ
    };
    for (const Case& c : cases) EXPECT_EQ(title_text(c.text), c.title) << c.text;
}

}  // namespace
}  // namespace vod
