// Reading the text form line by line: a small state machine over the
// header, the two sections and their blocks. Every value is checked against
// its field before a byte is stored, and a block's bytes start as zeros.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "os/application_id.hpp"
#include "toolkit/files/application_files.hpp"
#include "toolkit/files/record_fields.hpp"
#include "toolkit/files/text_escape.hpp"
#include "toolkit/text_form/text_form.hpp"

namespace vod::toolkit {
namespace {

// The stages follow one another in this order and are never gone back to; lines inside an open
// block do not consult the stage.
enum class Stage { header, application, items_section, items, nodes };

// A record under construction. Its bytes reach the file only when "end" is accepted, so a block
// that fails adds nothing.
struct Block {
    RecordKind kind = RecordKind::item;
    std::vector<std::uint8_t> bytes;
    std::vector<bool> seen;  // a flag a field
    std::size_t keep = 0;    // bytes of the record kept (partial records)
    bool partial = false;
};

// Accepts decimal or 0x-prefixed hexadecimal, and only if the whole word is used: "0x1F" gives 31,
// "12a" is refused because parsing stops before the end. The prefix is skipped by hand because
// from_chars does not take one. `value` may have been changed even when the answer is false, so
// callers use it only on true.
bool parse_integer(const std::string& word, std::int64_t low, std::int64_t high,
                   std::int64_t& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        first += 2;
        base = 16;
    }
    const auto [end, ec] = std::from_chars(first, last, value, base);
    return ec == std::errc() && end == last && first != last && value >= low && value <= high;
}

// Holds the state of one reading. run() moves the result out at the end, so a Reader serves for a
// single text. A non-empty result_.error is the sign of failure that stops the loop.
class Reader {
public:
    TextFormResult run(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size() && result_.error.empty()) {
            // The last line needs no newline, and a newline at the very end does not count as a
            // further line.
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++line_;
            line(text.substr(start, end - start));
            start = end + 1;
        }
        // What is still open can only be judged after the last line, so such an error carries the
        // number of the last line read.
        if (result_.error.empty()) finish();
        if (!result_.error.empty()) {
            result_.error_line = std::max<std::size_t>(line_, 1);
            result_.files.reset();
        }
        return std::move(result_);
    }

private:
    // Keeps the first message only. Returning void lets the handlers leave with `return
    // fail(...)`; the message must not be empty, or the failure would go unnoticed.
    void fail(std::string message) {
        if (result_.error.empty()) result_.error = std::move(message);
    }

    void line(std::string_view text) {
        TokenizedLine t = tokenize_line(text);
        if (!t.error.empty()) return fail(t.error);
        if (t.tokens.empty()) return;
        const std::vector<Token>& tokens = t.tokens;
        // An open block takes the line before the stage is looked at, so "hierarchy" before the
        // block's "end" is read as a field name and does not start a section.
        if (block_) return block_line(tokens);
        // Keywords count only as bare words: a quoted "items" leaves this empty and matches none
        // of them.
        const std::string first = tokens[0].kind == Token::Kind::word ? tokens[0].word : "";
        switch (stage_) {
            case Stage::header:
                if (tokens.size() != 2 || first != "kvtool-text" || tokens[1].word != "1")
                    return fail("not a kvtool text form: it starts with \"kvtool-text 1\"");
                stage_ = Stage::application;
                return;
            case Stage::application:
                if (tokens.size() != 2 || first != "application" ||
                    tokens[1].kind == Token::Kind::character)
                    return fail("expected \"application ID\"");
                // The ID may be a bare word or a quoted text; a character token was refused above.
                files_.id = tokens[1].kind == Token::Kind::word
                                ? tokens[1].word
                                : std::string(tokens[1].bytes.begin(), tokens[1].bytes.end());
                // A slash is tested apart from application_name_problem, so the message has to be
                // chosen by which of the two tests failed.
                if (const std::string problem = application_name_problem(files_.id);
                    !problem.empty() || files_.id.find('/') != std::string::npos)
                    return fail(problem.empty() ? "the application ID " + files_.id + " " +
                                                      id_refusal_reason(IdRefusal::path_separators)
                                                : problem);
                stage_ = Stage::items_section;
                return;
            case Stage::items_section:
                if (first != "items") return fail("expected \"items\" or \"items missing\"");
                return section(tokens, files_.items, Stage::items);
            case Stage::items:
                // Must be tested before begin_block, which would refuse the word as something
                // other than "item". This is the only way into the nodes stage, which finish()
                // requires.
                if (first == "hierarchy") return section(tokens, files_.hierarchy, Stage::nodes);
                return begin_block(tokens, RecordKind::item, files_.items);
            case Stage::nodes:
                return begin_block(tokens, RecordKind::node, files_.hierarchy);
        }
    }

    // Opens a section. A bare keyword creates an empty file, so a section without blocks gives a
    // file of 0 bytes, while "missing" leaves the optional unset.
    void section(const std::vector<Token>& tokens, std::optional<std::vector<std::uint8_t>>& file,
                 Stage next) {
        if (tokens.size() == 1) {
            file.emplace();
        } else if (tokens.size() != 2 || tokens[1].word != "missing") {
            return fail("expected \"" + tokens[0].word + "\" or \"" + tokens[0].word +
                        " missing\"");
        }
        stage_ = next;
        // A partial item ends the item file only; the hierarchy starts afresh and may end in a
        // partial record of its own.
        partial_seen_ = false;
    }

    // Checks that a block may start here and prepares a zeroed record, which is why fields left
    // out read as zeros.
    void begin_block(const std::vector<Token>& tokens, RecordKind kind,
                     std::optional<std::vector<std::uint8_t>>& file) {
        const char* name = kind == RecordKind::item ? "item" : "node";
        if (tokens[0].kind != Token::Kind::word || tokens[0].word != name)
            return fail(std::string("expected a block \"") + name + "\"" +
                        (kind == RecordKind::item ? " or \"hierarchy\"" : ""));
        if (!file) return fail(std::string("a block in a section marked missing"));
        if (partial_seen_) return fail("a block after the partial record, which ends its file");
        const std::size_t size = record_size(kind);
        Block b;
        b.kind = kind;
        b.bytes.assign(size, 0);
        b.seen.assign(record_fields(kind).size(), false);
        b.keep = size;
        if (tokens.size() == 3 && tokens[1].word == "partial") {
            std::int64_t n = 0;
            // The bounds leave out 0, which would be no record, and the full size, which is an
            // ordinary block.
            if (!parse_integer(tokens[2].word, 1, static_cast<std::int64_t>(size) - 1, n))
                return fail("a partial record holds 1 to " + std::to_string(size - 1) + " bytes");
            b.keep = static_cast<std::size_t>(n);
            b.partial = true;
        } else if (tokens.size() != 1) {
            return fail(std::string("expected \"") + name + "\" or \"" + name + " partial N\"");
        }
        block_ = std::move(b);
        // Points into files_, which stays in place while a block is open: it is moved away only in
        // finish(), after the check that no block is left.
        target_ = &*file;
    }

    void block_line(const std::vector<Token>& tokens) {
        Block& b = *block_;
        if (tokens[0].kind != Token::Kind::word) return fail("expected a field name");
        const std::string& name = tokens[0].word;
        if (name == "end") {
            if (tokens.size() != 1) return fail("nothing may follow \"end\"");
            return end_block();
        }
        const RecordField* f = find_field(b.kind, name);
        if (f == nullptr)
            return fail("no field \"" + name + "\" in a" +
                        (b.kind == RecordKind::item ? "n item" : " node") + " record");
        // The position in `seen` comes from pointer subtraction, which needs find_field to return
        // an element of the very array record_fields gives for this kind.
        const auto index = static_cast<std::size_t>(f - record_fields(b.kind).data());
        if (b.seen[index]) return fail("field \"" + name + "\" given twice");
        b.seen[index] = true;
        if (tokens.size() < 2) return fail("field \"" + name + "\" without a value");
        store(*f, tokens, b.bytes);
    }

    // Checks one value and writes it at the field's offset in the block's bytes. Numbers are
    // parsed as 64 bits and then held to the field's range: for an int32 field "0xFFFFFFFF" is
    // 4294967295 and is refused, so -1 has to be written as "-1".
    void store(const RecordField& f, const std::vector<Token>& tokens,
               std::vector<std::uint8_t>& record) {
        const std::string name(f.name);
        const std::span<std::uint8_t> field(record.data() + f.offset, f.width);
        const Token& value = tokens[1];
        // Texts leave here, before the single-value check, because a text with "behind" has four
        // tokens.
        if (f.type == FieldType::text) return store_text(name, tokens, field);
        if (tokens.size() != 2) return fail("field \"" + name + "\" takes one value");
        std::int64_t n = 0;
        switch (f.type) {
            case FieldType::int32:
                if (value.kind != Token::Kind::word ||
                    !parse_integer(value.word, INT32_MIN, INT32_MAX, n))
                    return fail("field \"" + name + "\" takes a whole number of 32 bits");
                write_int32(record, f, static_cast<std::int32_t>(n));
                return;
            case FieldType::int16:
                if (value.kind != Token::Kind::word ||
                    !parse_integer(value.word, INT16_MIN, INT16_MAX, n))
                    return fail("field \"" + name + "\" takes a whole number of 16 bits");
                write_int16(record, f, static_cast<std::int16_t>(n));
                return;
            case FieldType::character:
                // A character field takes either a character token of exactly one byte or, by
                // falling through, a number from 0 to 255.
                if (value.kind == Token::Kind::character) {
                    if (value.bytes.size() != 1)
                        return fail("field \"" + name + "\" takes one character");
                    field[0] = value.bytes[0];
                    return;
                }
                [[fallthrough]];
            case FieldType::byte:
            case FieldType::bit_set:
                if (value.kind != Token::Kind::word || !parse_integer(value.word, 0, 255, n))
                    return fail("field \"" + name + "\" takes a byte, 0 to 255");
                field[0] = static_cast<std::uint8_t>(n);
                return;
            case FieldType::text:
                return;
        }
    }

    // Stores a text and the bytes after its terminator. In a field of 6 bytes, "AB" behind "CX"
    // needs 2 + 1 + 2 = 5 and is stored as A, B, 0, C, X, 0.
    void store_text(const std::string& name, const std::vector<Token>& tokens,
                    std::span<std::uint8_t> field) {
        const bool with_behind = tokens.size() == 4 && tokens[2].kind == Token::Kind::word &&
                                 tokens[2].word == "behind" && tokens[3].kind == Token::Kind::text;
        if (tokens[1].kind != Token::Kind::text || (tokens.size() != 2 && !with_behind))
            return fail("field \"" + name + "\" takes a quoted text, and maybe behind \"...\"");
        const std::vector<std::uint8_t>& text = tokens[1].bytes;
        // A zero byte inside the text would itself act as the terminator, so the same bytes could
        // be written in two ways.
        if (std::find(text.begin(), text.end(), std::uint8_t{0}) != text.end())
            return fail("the text of \"" + name + "\" holds \\x00: give what follows as behind");
        if (text.size() > field.size())
            return fail("the text of \"" + name + "\" is longer than its " +
                        std::to_string(field.size()) + " bytes");
        const std::vector<std::uint8_t> none;
        const std::vector<std::uint8_t>& behind = with_behind ? tokens[3].bytes : none;
        // The terminator needs room only when bytes follow it; a text that fills the whole field
        // is accepted without one.
        if (!behind.empty() && text.size() + 1 + behind.size() > field.size())
            return fail("the text of \"" + name +
                        "\", its terminator and the bytes behind it "
                        "pass its " +
                        std::to_string(field.size()) + " bytes");
        // The terminator is not written: the block began as zeros and a field is stored at most
        // once, so the byte after the text is still 0.
        std::copy(text.begin(), text.end(), field.begin());
        if (!behind.empty())
            std::copy(behind.begin(), behind.end(),
                      field.begin() + static_cast<std::ptrdiff_t>(text.size() + 1));
    }

    void end_block() {
        Block& b = *block_;
        // For a whole record `keep` equals the size and the loop does nothing. For "partial 10", a
        // non-zero byte at offset 12 is refused, since it would be dropped silently by the copy
        // below.
        for (std::size_t i = b.keep; i < b.bytes.size(); ++i)
            if (b.bytes[i] != 0)
                return fail("a partial record of " + std::to_string(b.keep) +
                            " bytes has a byte that is not 0 beyond them, at offset " +
                            std::to_string(i));
        target_->insert(target_->end(), b.bytes.begin(),
                        b.bytes.begin() + static_cast<std::ptrdiff_t>(b.keep));
        partial_seen_ = b.partial;
        // Must come last, because `b` refers into block_ and is gone after the reset.
        block_.reset();
    }

    // Accepts the text only if no block is open and the hierarchy line was reached, even if that
    // line says "missing". Only here does the result receive its files.
    void finish() {
        if (block_) return fail("the last block has no \"end\"");
        if (stage_ != Stage::nodes) return fail("the text form ends before its hierarchy section");
        result_.files = std::move(files_);
    }

    Stage stage_ = Stage::header;
    std::size_t line_ = 0;
    TextFormFiles files_;
    // Set exactly while a block is open, which is how line() tells field lines from section lines.
    std::optional<Block> block_;
    // The file that the open block will be appended to; used only by end_block().
    std::vector<std::uint8_t>* target_ = nullptr;
    bool partial_seen_ = false;  // a partial record ends its section
    TextFormResult result_;
};

}  // namespace

TextFormResult read_text_form(std::string_view text) {
    return Reader().run(text);
}

}  // namespace vod::toolkit
