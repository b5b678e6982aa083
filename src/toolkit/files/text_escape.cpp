/*
 * Bytes are written as quoted ASCII, and a line of such text is split back into tokens with the
 * escapes undone. Both quoting functions go through append_escaped, and tokenize_line hands each
 * opening quote to read_quoted, which accepts whatever append_escaped writes; a change to one side
 * needs the same change in the other. Reading stops at the first error, leaving the tokens read so
 * far beside the message.
 */
#include "toolkit/files/text_escape.hpp"

namespace vod::toolkit {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_escaped(std::string& out, std::uint8_t c, char quote) {
    // Comes before the plain_byte test, because quotes and the backslash are printable too. Only
    // the enclosing quote is escaped: an apostrophe inside a double-quoted text stays bare.
    if (c == static_cast<std::uint8_t>(quote) || c == '\\') {
        out.push_back('\\');
        out.push_back(static_cast<char>(c));
    } else if (plain_byte(c)) {
        out.push_back(static_cast<char>(c));
    } else {
        out += "\\x";
        // High digit first: byte 10 gives digits 0 and 10, written \x0a.
        out.push_back(hex_digits[c >> 4]);
        out.push_back(hex_digits[c & 15]);
    }
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool blank(char c) {
    // A carriage return counts as blank, so a line that ends in one reads the same as a line
    // without it.
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads a quoted token starting at line[at] (the opening quote); moves at
// behind the closing quote.
std::optional<std::vector<std::uint8_t>> read_quoted(std::string_view line, std::size_t& at,
                                                     std::string& error) {
    const char quote = line[at++];
    std::vector<std::uint8_t> bytes;
    while (at < line.size()) {
        const char c = line[at++];
        if (c == quote) return bytes;
        if (c != '\\') {
            bytes.push_back(static_cast<std::uint8_t>(c));
            continue;
        }
        // A backslash at the very end of the line has nothing to escape and is reported as a
        // missing closing quote.
        if (at >= line.size()) break;
        const char e = line[at++];
        // Both quotes may be escaped inside either kind of quoting, though the writer escapes just
        // the enclosing one.
        if (e == '\\' || e == '"' || e == '\'') {
            bytes.push_back(static_cast<std::uint8_t>(e));
        } else if (e == 'x' && at + 1 < line.size() && hex_value(line[at]) >= 0 &&
                   hex_value(line[at + 1]) >= 0) {
            // Exactly two digits, in either case: \x41 gives 4 * 16 + 1 = 65. With fewer than two,
            // as in \x4 before the closing quote, the escape is refused as unknown.
            bytes.push_back(
                static_cast<std::uint8_t>(hex_value(line[at]) * 16 + hex_value(line[at + 1])));
            at += 2;
        } else {
            error = std::string("unknown escape \\") + e + " (use \\\\, \\\", \\' or \\xHH)";
            return std::nullopt;
        }
    }
    error = std::string("no closing ") + quote;
    return std::nullopt;
}

}  // namespace

bool plain_byte(std::uint8_t c) {
    return c >= 0x20 && c <= 0x7E;
}

std::string quote_text(std::span<const std::uint8_t> bytes) {
    std::string out = "\"";
    for (const std::uint8_t c : bytes) append_escaped(out, c, '"');
    out.push_back('"');
    return out;
}

std::string quote_character(std::uint8_t c) {
    std::string out = "'";
    append_escaped(out, c, '\'');
    out.push_back('\'');
    return out;
}

TokenizedLine tokenize_line(std::string_view line) {
    TokenizedLine result;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (blank(c)) {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '"' || c == '\'') {
            auto bytes = read_quoted(line, at, result.error);
            if (!bytes) return result;
            Token t;
            t.kind = c == '"' ? Token::Kind::text : Token::Kind::character;
            t.bytes = std::move(*bytes);
            result.tokens.push_back(std::move(t));
            // "a"b is an error, while "a" followed by the line's end or by # is fine. The token is
            // already in the list when the error is set.
            if (at < line.size() && !blank(line[at]) && line[at] != '#') {
                result.error = "a blank must follow a quoted text";
                return result;
            }
        } else {
            const std::size_t start = at;
            // The first character is none of these stops, so the word has at least one character
            // and the outer loop moves on. A quote also ends a word: x"a" gives the word x and
            // then the text a, with no blank needed.
            while (at < line.size() && !blank(line[at]) && line[at] != '"' && line[at] != '\'' &&
                   line[at] != '#')
                ++at;
            Token t;
            t.word = std::string(line.substr(start, at - start));
            result.tokens.push_back(std::move(t));
        }
    }
    return result;
}

}  // namespace vod::toolkit
