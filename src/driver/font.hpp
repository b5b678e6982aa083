#pragma once
// The 8 x 8 text font, code page 437. It is read at start from the console
// fonts that Debian installs (console-data's cp865-8x8.psf.gz, whose glyphs
// are those of code page 437 except 9Bh, 9Dh and AFh; those three come from
// console-setup's FullGreek-VGA8.psf.gz through its Unicode table). The fonts
// are not compiled in. VOD_FONT_DIR names another folder to look in.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vod {

using Glyph = std::array<std::uint8_t, 8>;  // one byte a pixel line, MSB left

class Font {
public:
    const Glyph& glyph(std::uint8_t code) const { return glyphs_[code]; }
    void set_glyph(std::uint8_t code, const Glyph& g) { glyphs_[code] = g; }

    // Loads the font from the folder (or, when empty, from VOD_FONT_DIR or
    // /usr/share/consolefonts). On failure returns nothing and puts a
    // message for the user in `error`.
    static std::optional<Font> load(const std::string& folder, std::string& error);

private:
    std::array<Glyph, 256> glyphs_{};
};

// Parses a PC screen font (PSF 1 or 2, gzip-compressed or not) held in
// memory: up to 256 glyphs of 8 x 8 and, when the file has one, its Unicode
// table (code point -> glyph index). Damaged files give nothing.
struct PsfFont {
    std::array<Glyph, 256> glyphs{};
    int glyph_count = 0;
    std::array<std::int32_t, 0x10000> glyph_for_code_point{};  // -1 = none
};
std::optional<PsfFont> parse_psf(const std::string& bytes);

// The Unicode code point of a code page 437 character.
char32_t cp437_to_unicode(std::uint8_t code);

// UTF-8 text of code page 437 bytes (for reading the screen back).
std::string cp437_to_utf8(const std::string& cp437);

// Text of the designer's own (an application ID, a file's name) for a
// window title, which is UTF-8: kept when it is UTF-8 already (a name the
// system gave), else read as the code page 437 bytes the screen shows it
// in (as typed, or as a DOS disk named it), never handed over raw.
std::string title_text(const std::string& text);

// Code page 437 bytes of UTF-8 text; characters without a code page 437 form
// become '?'.
std::string utf8_to_cp437(const std::string& utf8);

}  // namespace vod
