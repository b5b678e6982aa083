#pragma once
// Texts of the text form: bytes between double quotes, printable ASCII as it
// is, and every other byte, the quote and the backslash as an escape (\\,
// \", \xHH), so that any byte survives a round trip and a diff stays
// readable. A character value is written between single quotes the same way
// (\' for the quote).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vod::toolkit {

std::string quote_text(std::span<const std::uint8_t> bytes);
std::string quote_character(std::uint8_t c);
// Whether a byte is written as itself in a quoted text.
bool plain_byte(std::uint8_t c);

// A token of a line of the text form: a bare word, a quoted text (its
// bytes, escapes undone) or a character value.
struct Token {
    enum class Kind { word, text, character } kind = Kind::word;
    std::string word;                 // for words, as written
    std::vector<std::uint8_t> bytes;  // for texts and characters
};

struct TokenizedLine {
    std::vector<Token> tokens;
    std::string error;  // empty when the line reads
};

// Splits a line at blanks; "#" outside quotes starts a comment.
TokenizedLine tokenize_line(std::string_view line);

}  // namespace vod::toolkit
