// Reading the 8 x 8 text font from the installed console fonts.
//
// PC screen fonts come in two versions. PSF 1: a 4-byte header (36h 04h,
// mode, bytes a glyph), 256 or 512 glyphs of one byte a pixel line and, when
// the mode says so, a Unicode table of 16-bit values: for each glyph its code
// points, FFFEh before the multi-character sequences, FFFFh at its end. PSF 2:
// a 32-byte little-endian header (magic, version, header size, flags, glyph
// count, bytes a glyph, height, width), the glyphs, and a Unicode table in
// UTF-8 with FEh and FFh in the same roles. Either may be gzip-compressed.
// Every length and offset is checked before it is used, so a damaged or
// hostile file gives nothing rather than a crash.
//
// A build without zlib (VOD_NO_ZLIB: the player compiled for the browser,
// which carries its fonts with it) reads the same fonts uncompressed, named
// without their ".gz".

#ifndef VOD_NO_ZLIB
#include <zlib.h>
#else
#include <fstream>
#include <iterator>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "driver/font.hpp"

namespace vod {
namespace {

// Console fonts are a few kilobytes; anything this large is not one.
constexpr std::size_t max_font_bytes = std::size_t{4} << 20;

// Used only when Font::load gets an empty folder and VOD_FONT_DIR is unset or empty.
constexpr const char* default_font_dir = "/usr/share/consolefonts";
#ifndef VOD_NO_ZLIB
constexpr const char* base_font = "cp865-8x8.psf.gz";
constexpr const char* patch_font = "FullGreek-VGA8.psf.gz";
#else
constexpr const char* base_font = "cp865-8x8.psf";
constexpr const char* patch_font = "FullGreek-VGA8.psf";
#endif

// Least significant byte first. The casts through unsigned char keep a byte of 80h or more from
// being sign-extended over the higher bytes. There is no bounds check here: the caller makes sure
// that at + 3 is inside the string.
std::uint32_t read_u32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Inflates gzip data held in memory, refusing output beyond the limit.
#ifndef VOD_NO_ZLIB
std::optional<std::string> gunzip(const std::string& in) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of a zlib
    // one. From here on every path must reach inflateEnd, so the loop below leaves by break or
    // status, never by return.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    std::string out;
    char chunk[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        // avail_out is what inflate left unused, so the difference is what this round produced.
        // The last round, which returns Z_STREAM_END, can carry data too and is therefore appended
        // before the loop ends.
        out.append(chunk, sizeof chunk - z.avail_out);
        // Checked after each chunk, so a small input that expands enormously is dropped at most 16
        // KB past the limit. It also overrides Z_STREAM_END, so an oversized result fails even
        // when complete.
        if (out.size() > max_font_bytes) status = Z_MEM_ERROR;
        // All input is used and inflate still had room to write, so nothing more can come and the
        // end mark is absent. With a full chunk (avail_out of 0) output may still be pending, and
        // the loop goes round again.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            status = Z_DATA_ERROR;  // cut short
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}
#else
// Lets parse_psf stay the same in both builds: compressed input is refused here just as damaged
// input is.
std::optional<std::string> gunzip(const std::string&) {
    return std::nullopt;
}
#endif

// Code points above FFFFh have no slot, and glyphs past those kept (256 to 511 of a 512-glyph
// font) have no bitmap, so both are dropped silently. This check is what makes each non-negative
// table entry a valid index into font.glyphs.
void add_mapping(PsfFont& font, std::uint32_t code_point, int glyph) {
    if (code_point >= font.glyph_for_code_point.size() || glyph >= font.glyph_count) return;
    auto& slot = font.glyph_for_code_point[code_point];
    // The first glyph to claim a code point keeps it; later duplicates are ignored.
    if (slot < 0) slot = glyph;
}

// One UTF-8 character from b[at...end); false when it is malformed.
bool decode_utf8(const std::string& b, std::size_t& at, std::size_t end, std::uint32_t& cp) {
    // The caller guarantees at < end. On success `at` moves past the character; on failure it
    // stays put, which lets utf8_to_cp437 choose how far to skip, but cp may already hold a
    // partial value. Overlong forms and surrogates pass here; title_text rejects them itself.
    const auto lead = static_cast<unsigned char>(b[at]);
    int extra = 0;
    if (lead < 0x80)
        cp = lead;
    else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        extra = 3;
    } else
        return false;
    // The lead byte counts too, so extra + 1 bytes must remain. With two bytes left, a three-byte
    // character (extra = 2) fails, as 2 <= 2.
    if (end - at <= static_cast<std::size_t>(extra)) return false;
    for (int i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
        if ((c & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2h 80h A2h starts as 2, becomes 80h, then 2022h.
        cp = cp << 6 | (c & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return true;
}

void copy_glyphs(PsfFont& font, const std::string& b, std::size_t first,
                 std::size_t bytes_per_glyph) {
    // Relies on the parsers having checked that the glyph data lies within b, that a glyph has
    // eight bytes and that glyph_count is at most 256; nothing is tested again here.
    for (int g = 0; g < font.glyph_count; ++g)
        for (std::size_t line = 0; line < 8; ++line)
            font.glyphs[static_cast<std::size_t>(g)][line] = static_cast<std::uint8_t>(
                b[first + static_cast<std::size_t>(g) * bytes_per_glyph + line]);
}

std::optional<PsfFont> parse_psf1(const std::string& b) {
    if (b.size() < 4) return std::nullopt;
    const auto mode = static_cast<unsigned char>(b[2]);
    const auto charsize = static_cast<unsigned char>(b[3]);
    if (charsize != 8) return std::nullopt;
    const std::size_t count = (mode & 0x01) ? 512 : 256;
    // Where the glyphs end and the Unicode table starts: 4 + 256 * 8 = 2052, or 4 + 512 * 8 =
    // 4100.
    const std::size_t table = 4 + count * charsize;
    if (b.size() < table) return std::nullopt;
    // Built in place because the code point table alone takes 256 KB, which a temporary would
    // double. The table must then be filled with -1, since its zero default would map every code
    // point to glyph 0.
    std::optional<PsfFont> font(std::in_place);
    font->glyph_for_code_point.fill(-1);
    // Only the first 256 glyphs are kept, even of 512. The table below is still walked for all of
    // them, and add_mapping drops the entries of the rest.
    font->glyph_count = 256;
    copy_glyphs(*font, b, 4, charsize);
    if ((mode & 0x06) == 0) return font;
    std::size_t at = table;
    for (std::size_t g = 0; g < count; ++g) {
        // Starts afresh for each glyph. After FFFEh the values belong to multi-character sequences
        // and must not be mapped singly: 0041h FFFEh 0041h 0301h FFFFh maps only the first 0041h.
        bool sequences = false;
        for (;;) {
            // `at` never passes the end, so the subtraction cannot wrap. A table that stops before
            // the last glyph's FFFFh rejects the whole font.
            if (b.size() - at < 2) return std::nullopt;
            const std::uint32_t v =
                static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
            at += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE)
                sequences = true;
            else if (!sequences)
                add_mapping(*font, v, static_cast<int>(g));
        }
    }
    return font;
}

std::optional<PsfFont> parse_psf2(const std::string& b) {
    if (b.size() < 32) return std::nullopt;
    const std::uint32_t header_size = read_u32(b, 8), flags = read_u32(b, 12);
    const std::uint32_t count = read_u32(b, 16), charsize = read_u32(b, 20);
    const std::uint32_t height = read_u32(b, 24), width = read_u32(b, 28);
    // Narrower glyphs are accepted because a line still takes one byte; eight lines then make
    // exactly eight bytes a glyph.
    if (height != 8 || width == 0 || width > 8 || charsize != 8) return std::nullopt;
    if (header_size < 32 || header_size > b.size() || count == 0) return std::nullopt;
    // Dividing the space left avoids the overflow that count * charsize could have in 32 bits. A
    // 2080-byte file with a 32-byte header has room for 2048 / 8 = 256 glyphs.
    if (count > (b.size() - header_size) / charsize) return std::nullopt;
    std::optional<PsfFont> font(std::in_place);
    font->glyph_for_code_point.fill(-1);
    // Unlike PSF 1 this may be below 256. The remaining glyphs stay blank, and Font::load refuses
    // such a font as its base.
    font->glyph_count = static_cast<int>(std::min<std::uint32_t>(count, 256));
    copy_glyphs(*font, b, header_size, charsize);
    if ((flags & 0x01) == 0) return font;
    std::size_t at = header_size + static_cast<std::size_t>(count) * charsize;
    for (std::uint32_t g = 0; g < count; ++g) {
        bool sequences = false;
        for (;;) {
            if (at >= b.size()) return std::nullopt;
            // FFh and FEh cannot occur in UTF-8, so testing for them before decoding is
            // unambiguous.
            const auto c = static_cast<unsigned char>(b[at]);
            if (c == 0xFF) {
                ++at;
                break;
            }
            if (c == 0xFE) {
                sequences = true;
                ++at;
                continue;
            }
            std::uint32_t cp = 0;
            // Characters inside sequences are decoded as well, though not mapped, to step over
            // them; a malformed one rejects the font.
            if (!decode_utf8(b, at, b.size(), cp)) return std::nullopt;
            if (!sequences) add_mapping(*font, cp, static_cast<int>(g));
        }
    }
    return font;
}

#ifndef VOD_NO_ZLIB
// The whole (decompressed) file, or nothing with the reason in `error`.
std::optional<std::string> read_font_file(const std::string& path, std::string& error) {
    // Cleared first because gzopen can fail without setting errno, and an old value would then
    // give a misleading reason. gzread unpacks gzip data and passes other data through unchanged,
    // so parse_psf normally gets plain bytes from here.
    errno = 0;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > max_font_bytes) break;
    }
    int code = Z_OK;
    const char* message = got < 0 ? gzerror(file, &code) : nullptr;
    gzclose(file);
    if (got < 0 || bytes.size() > max_font_bytes) {
        error = "cannot read " + path + ": " + (message != nullptr ? message : "file too large");
        return std::nullopt;
    }
    return bytes;
}
#else
std::optional<std::string> read_font_file(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad() || bytes.size() > max_font_bytes) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}
#endif

// `error` is set on either failure, by the reader or by the line below, and is left alone on
// success.
std::optional<PsfFont> load_psf(const std::string& path, std::string& error) {
    const auto bytes = read_font_file(path, error);
    if (!bytes) return std::nullopt;
    auto font = parse_psf(*bytes);
    if (!font) error = path + " is damaged or is not an 8 x 8 console font";
    return font;
}

// Code page 437 in Unicode; 00h is the null character, 01h..1Fh and 7Fh the
// graphic characters that a PC shows for those codes.
constexpr char16_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are the most needed, since the cp437 table holds 16-bit values. 00E9h gives C3h A9h
// and 2022h gives E2h 80h A2h.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code page 437 byte of a code point, or -1.
int cp437_of(std::uint32_t cp) {
    // The table comes first, so a character with a code of its own gets it: 00E9h is found at 82h.
    // The fallbacks below see only what the table lacks.
    for (int code = 0; code < 256; ++code)
        if (cp437[code] == cp) return code;
    // Control characters typed as themselves, and look-alikes of the Greek
    // letters that code page 437 lends to other uses.
    if (cp < 0x20 || cp == 0x7F) return static_cast<int>(cp);
    if (cp == 0x03B2) return 0xE1;  // beta as sharp s
    if (cp == 0x03BC) return 0xE6;  // mu as micro sign
    if (cp == 0x2126) return 0xEA;  // ohm sign as omega
    return -1;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t code) {
    return cp437[code];
}

std::string cp437_to_utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The cast matters: where char is signed, bytes from 80h up would be negative.
    for (const char c : text) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

// The choice is made for the whole text: one bad character makes all of it code page 437. A lone
// 82h cannot start a character, so it becomes C3h A9h, while text already holding C3h A9h is
// returned unchanged, as are plain ASCII and empty text.
std::string title_text(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = at;
        std::uint32_t cp = 0;
        if (!decode_utf8(text, at, text.size(), cp)) return cp437_to_utf8(text);
        // Only the shortest form of a character that exists is UTF-8.
        const std::size_t length = at - from;
        // The smallest value that needs this length. C0h AFh decodes to 2Fh, below 80h, so it is
        // refused. The value chosen for length 1 is not used, as the test below skips single
        // bytes.
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if ((length > 1 && cp < least) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return cp437_to_utf8(text);
    }
    return text;
}

std::string utf8_to_cp437(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::uint32_t cp = 0;
        if (!decode_utf8(text, at, text.size(), cp)) {
            out += '?';
            // Only one byte is skipped, so a valid character right after a broken one survives:
            // E2h 41h gives "?A".
            ++at;
            continue;
        }
        const int code = cp437_of(cp);
        out += code < 0 ? '?' : static_cast<char>(code);
    }
    return out;
}

std::optional<PsfFont> parse_psf(const std::string& bytes) {
    auto parse_plain = [](const std::string& b) -> std::optional<PsfFont> {
        // Both signature bytes are below 80h, so plain char comparison works; the gzip test below
        // needs its casts because 8Bh is not.
        if (b.size() >= 2 && b[0] == 0x36 && b[1] == 0x04) return parse_psf1(b);
        if (b.size() >= 4 && read_u32(b, 0) == 0x864AB572u) return parse_psf2(b);
        return std::nullopt;
    };
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
        static_cast<unsigned char>(bytes[1]) == 0x8B) {
        const auto inflated = gunzip(bytes);
        if (!inflated) return std::nullopt;
        // Goes to the plain parser, so gzip data is unwrapped once and never nested.
        return parse_plain(*inflated);
    }
    return parse_plain(bytes);
}

std::optional<Font> Font::load(const std::string& folder, std::string& error) {
    std::string dir = folder;
    if (dir.empty()) {
        const char* from_environment = std::getenv("VOD_FONT_DIR");
        dir = from_environment != nullptr && *from_environment != '\0' ? from_environment
                                                                       : default_font_dir;
    }
    // dir cannot be empty here, as each source above gives at least one character, so back() is
    // valid.
    if (dir.back() != '/') dir += '/';
    Font font;
    {
        // The block ends the life of the base font, with its 256 KB table, before the second one
        // is loaded; only the glyphs are copied out.
        const auto base = load_psf(dir + base_font, error);
        if (!base) {
            error = "vod: cannot load the text font: " + error;
            return std::nullopt;
        }
        if (base->glyph_count < 256) {
            error = "vod: the text font " + dir + base_font + " has fewer than 256 characters";
            return std::nullopt;
        }
        font.glyphs_ = base->glyphs;
    }
    // The three characters where the base font differs from code page 437.
    const auto patch = load_psf(dir + patch_font, error);
    if (!patch) {
        error = "vod: cannot load the text font: " + error;
        return std::nullopt;
    }
    for (const std::uint8_t code : {std::uint8_t{0x9B}, std::uint8_t{0x9D}, std::uint8_t{0xAF}}) {
        // Looked up by code point, since the patch font has its own glyph order: 9Bh becomes
        // 00A2h, 9Dh 00A5h and AFh 00BBh. A patch font without a Unicode table has -1 everywhere
        // and fails at the first of them.
        const std::int32_t glyph = patch->glyph_for_code_point[cp437_to_unicode(code)];
        if (glyph < 0) {
            error = "vod: the font " + dir + patch_font +
                    " has no Unicode table entry for a character it must supply";
            return std::nullopt;
        }
        font.glyphs_[code] = patch->glyphs[static_cast<std::size_t>(glyph)];
    }
    return font;
}

}  // namespace vod
