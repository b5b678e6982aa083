/*
 * Checks that a pair of item and hierarchy files can be written as text and read back without
 * loss. files_of builds the pair and expect_round_trip sends it through write_text_form and
 * read_text_form, so that damaged, random, empty and missing files must come back byte for byte.
 * Two later tests hand the reader its own text: one form it must accept, and a list it must refuse
 * with a line number and a message. The last test covers the quoting and tokenizing helpers alone.
 */
#include <gtest/gtest.h>

#include <random>

#include "kvtool_files.hpp"
#include "toolkit/files/text_escape.hpp"
#include "toolkit/text_form/text_form.hpp"

namespace vod::toolkit {
namespace {

using namespace vod::testing_support;
using Bytes = std::vector<std::uint8_t>;

TextFormFiles files_of(Bytes items, Bytes hierarchy) {
    TextFormFiles f;
    f.id = "DEMO";
    f.items = std::move(items);
    // Assigning makes the hierarchy present even when it has no bytes; a test that needs a missing
    // file must reset it afterwards.
    f.hierarchy = std::move(hierarchy);
    return f;
}

void expect_round_trip(const TextFormFiles& f) {
    const std::string text = write_text_form(f);
    const TextFormResult back = read_text_form(text);
    // A failure returns from this helper alone, before the lines below use a result that is
    // absent; the calling test goes on.
    ASSERT_TRUE(back.files) << back.error_line << ": " << back.error << "\n" << text;
    EXPECT_EQ(back.files->id, f.id);
    EXPECT_EQ(back.files->items, f.items);
    EXPECT_EQ(back.files->hierarchy, f.hierarchy);
}

TEST(KvtoolTextForm, GivesBackEveryByteOfDamagedFiles) {
    Bytes items = item_file({{1, 2}, {2, 0, true}, {7, -3}}, 100);
    // An item record has 228 bytes, with item_path at offset 4. PICS\CITY.PCX has 13 characters,
    // so its terminator is at index 13 and index 14 is the first byte behind it.
    items[4 + 14] = 'X';  // behind the terminator of item_path
    items[209] = 0xA5;    // pads
    items[227] = 0xFF;
    items[226] = 0x7F;  // flags bits that are never tested
    std::fill_n(items.begin() + 228 + 65, 41, std::uint8_t{'W'});  // no terminator at all
    Bytes hierarchy = hierarchy_file({{"1", 1}, {"0B", 0}, {"1#", -1}, {"Z", 7}}, 339);
    hierarchy[340 * 2 + 300] = 0x80;                                   // behind spare's terminator
    std::fill_n(hierarchy.begin() + 340 * 3, 102, std::uint8_t{'1'});  // a key of 102 digits
    expect_round_trip(files_of(items, hierarchy));
}

TEST(KvtoolTextForm, GivesBackRandomBytesOfAnyLength) {
    // The seed is fixed and the standard lays down the sequence of mt19937, so a round that fails
    // can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        // The lengths need not be multiples of the record sizes 228 and 340: 1199 bytes are five
        // whole item records and 59 bytes over.
        Bytes items(random() % 1200), hierarchy(random() % 1800);
        // Mostly text-like bytes and zeros, sometimes anything.
        for (Bytes* b : {&items, &hierarchy})
            for (auto& c : *b) {
                const unsigned r = random();
                c = static_cast<std::uint8_t>(r % 4 == 0 ? 0 : r % 3 == 0 ? r >> 8 : 'a' + r % 26);
            }
        SCOPED_TRACE(round);
        expect_round_trip(files_of(items, hierarchy));
    }
}

TEST(KvtoolTextForm, KeepsAnIdWithQuotesAndCommentSigns) {
    TextFormFiles f = files_of(item_file({{1}}), {});
    f.id = "*?<|:\"#'";
    expect_round_trip(f);
}

TEST(KvtoolTextForm, KeepsAMissingFileApartFromAnEmptyOne) {
    TextFormFiles f = files_of({}, {});
    // A missing hierarchy and one of no bytes compare unequal in the round trip, so the text needs
    // a word of its own for the missing one.
    f.hierarchy.reset();
    const std::string text = write_text_form(f);
    EXPECT_NE(text.find("hierarchy missing"), std::string::npos);
    expect_round_trip(f);
}

TEST(KvtoolTextForm, ShowsEachFieldByNameWithItsText) {
    const std::string text =
        write_text_form(files_of(item_file({{1, 2}}), hierarchy_file({{"1", 1}})));
    for (const char* line :
         {"    item_path             \"PICS\\\\CITY.PCX\"\n", "    reference_count       2\n",
          "    flags                 0x00\n", "    key                   \"1\"\n",
          "    pad                   90\n", "    hotspot_left          0\n", "\nend\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(KvtoolTextForm, ReadsAWrittenFormWithFieldsLeftOutAndInAnyOrder) {
    const std::string text = R"(kvtool-text 1
application SHOW   # a comment
items
item
    button_text "A \"B\" \\"     # escapes
    item_number 1
    actuation_char 'x'
    flags 0x40
    item_path "P.PCX" behind "\x01"
end
hierarchy
node partial 3
    key "1a"
end
)";
    const TextFormResult r = read_text_form(text);
    ASSERT_TRUE(r.files) << r.error_line << ": " << r.error;
    EXPECT_EQ(r.files->id, "SHOW");
    // Fields left out of the text read as zero, so the expected record starts as 228 zeros and
    // gets just the given fields.
    Bytes want(228, 0);
    want[0] = 1;
    const std::string path = "P.PCX";
    std::copy(path.begin(), path.end(), want.begin() + 4);
    // P.PCX takes indices 0 to 4 and its terminator index 5, so the bytes given with "behind"
    // start at index 6.
    want[4 + 6] = 1;
    const std::string button = "A \"B\" \\";
    std::copy(button.begin(), button.end(), want.begin() + 65);
    want[208] = 'x';
    want[226] = 0x40;
    EXPECT_EQ(r.files->items, want);
    EXPECT_EQ(r.files->hierarchy, (Bytes{'1', 'a', 0}));
}

struct BadForm {
    const char* text;
    std::size_t line;
    const char* message_part;
};

TEST(KvtoolTextForm, RefusesADamagedFormNamingItsLine) {
    const std::string head = "kvtool-text 1\napplication A\nitems\n";
    const BadForm cases[] = {
        {"application A\n", 1, "kvtool-text 1"},
        {"", 1, "ends before its hierarchy"},
        {"kvtool-text 1\napplication ../x\n", 2, "holds a path separator"},
        {"kvtool-text 1\napplication \"..\"\n", 2, "names a folder"},
        {"kvtool-text 1\napplication ABCDEFGHIJKLMNOPQRST\n", 2,
         "the application ID ABCDEFGHIJKLMNOPQRST is too long"},
        {"kvtool-text 1\napplication A B\n", 2, "application ID"},
        {"kvtool-text 1\napplication A\nhierarchy\n", 3, "items"},
        {"item\n    colour 1\nend\n", 5, "no field \"colour\""},
        {"item\n    item_number 1\n    item_number 2\nend\n", 6, "given twice"},
        {"item\n    item_number 2147483648\nend\n", 5, "32 bits"},
        {"item\n    pad_1 256\nend\n", 5, "0 to 255"},
        {"item\n    actuation_char 'ab'\nend\n", 5, "one character"},
        {"item\n    item_path \"x\n", 5, "no closing \""},
        {"item\n    item_path \"\\q\"\nend\n", 5, "unknown escape"},
        {"item\n    item_name \"0123456789012345678901234567890123456789\" behind \"x\"\nend\n", 5,
         "pass its 41 bytes"},
        {"item\n    item_name \"01234567890123456789012345678901234567890x\"\nend\n", 5,
         "longer than its 41 bytes"},
        {"item\n    item_name \"a\\x00b\"\nend\n", 5, "behind"},
        {"item partial 4\n    item_path \"x\"\nend\n", 6, "beyond them, at offset 4"},
        {"item partial 4\nend\nitem\nend\n", 6, "after the partial record"},
        {"item partial 228\nend\n", 4, "1 to 227 bytes"},
        {"item\n    item_number 1\n", 5, "no \"end\""},
        {"item\nend\n", 5, "ends before its hierarchy"},
        {"item\nend\nhierarchy missing\nnode\nend\n", 7, "marked missing"},
        {"node\nend\n", 4, "\"item\" or \"hierarchy\""},
    };
    for (const BadForm& c : cases) {
        // A case that brings its own first line, or is empty, is used whole; the others need the
        // head to get as far as their records.
        const std::string text = std::string(c.text).starts_with("kvtool-text") ||
                                         std::string(c.text).starts_with("application") ||
                                         std::string(c.text).empty()
                                     ? c.text
                                     : head + c.text;
        SCOPED_TRACE(text);
        const TextFormResult r = read_text_form(text);
        EXPECT_FALSE(r.files);
        EXPECT_EQ(r.error_line, c.line);
        EXPECT_NE(r.error.find(c.message_part), std::string::npos) << r.error;
    }
}

TEST(KvtoolTextEscape, QuotesEveryByteThatIsNotPrintable) {
    const Bytes bytes{'a', '"', '\\', 0, 0x7F, 0xE9, ' ', '~'};
    EXPECT_EQ(quote_text(bytes), "\"a\\\"\\\\\\x00\\x7f\\xe9 ~\"");
    EXPECT_EQ(quote_character('\''), "'\\''");
    const TokenizedLine t = tokenize_line("  key \"a\\x41\" # \"not a token\"");
    ASSERT_TRUE(t.error.empty());
    // The # outside quotes ends the line, so the quoted text after it gives no third token.
    ASSERT_EQ(t.tokens.size(), 2u);
    EXPECT_EQ(t.tokens[1].bytes, (Bytes{'a', 'A'}));
}

}  // namespace
}  // namespace vod::toolkit
