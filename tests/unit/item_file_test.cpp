#include "context/item_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "designer_rig.hpp"

namespace vod {
namespace {

using testing_support::Bytes;

// A record that can be told apart from the others by its texts.
ItemRecord item(std::int32_t stored_number, bool deleted) {
    ItemRecord r;
    r.item_number = stored_number;
    r.item_path = "ITEM" + std::to_string(stored_number) + ".PCX";
    r.button_text = "Button " + std::to_string(stored_number);
    r.actuation_char = 'a';
    r.report_start_line = 3;
    // The reserved fields get values other than zero, so a write that drops or clears them fails
    // the byte comparisons.
    r.reserved_1 = 0x11223344;
    r.reserved_2 = -7;
    // Starts at 2, so a count can go up and down in the tests without reaching zero.
    r.reference_count = 2;
    r.flags = deleted ? ItemRecord::deleted_flag : 0;
    return r;
}

// A record is placed by its position in the list given to file_of; stored_number may differ from
// it on purpose.
struct Place {
    std::int32_t stored_number;
    bool deleted;
};

Bytes file_of(std::initializer_list<Place> places, std::size_t partial_tail = 0) {
    Bytes bytes;
    for (const Place& p : places) {
        const auto packed = item(p.stored_number, p.deleted).pack();
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    // The tail is the start of a live record that was cut off.
    const auto tail = item(99, false).pack();
    // With partial_tail 0 nothing is added. A tail of 227 bytes reaches past the flag byte at
    // offset 226, so only its length tells it from a live item.
    bytes.insert(bytes.end(), tail.begin(), tail.begin() + static_cast<long>(partial_tail));
    return bytes;
}

// Items 1 to 5 with 2 and 5 deleted.
Bytes edge_file() {
    // A deleted record in the middle and one at the end: the live range is 1 to 4, yet the next
    // new number is 6.
    return file_of({{1, false}, {2, true}, {3, false}, {4, false}, {5, true}});
}

// Every wait is a dialog: it gets Escape and is counted. A run of dialogs
// that does not end is cut short.
struct ItemFileTest : testing_support::ItemFileFixture {
    ItemFileTest() : ItemFileFixture(20, "vod_item_file") {}

    void open(const Bytes& bytes, const char* mode) {
        testing_support::write_bytes(designer.item_file_name, bytes);
        ASSERT_TRUE(designer.item_stream.open(designer.item_file_name, mode));
    }
    Bytes stored() { return testing_support::read_bytes(designer.item_file_name); }
    // Makes record `place` of the file the current item record, as a screen
    // that had loaded it would hold it.
    void current_at(std::int32_t place) {
        designer.current_item_record = item(place, false);
        designer.current_item_record.button_text = "current";
    }
    ItemRecord& current() { return designer.current_item_record; }
};

// --- scans and reads ---------------------------------------------------------

enum class Op { find_range, previous, next, next_number, any_live, read };

// One operation on one file with the results it must leave. The file is given as a function, so
// its bytes are built when the case runs.
struct ScanCase {
    const char* name;
    std::function<Bytes()> file;
    Op op;
    std::int32_t argument;       // the current item (or the item to read)
    std::int32_t answer;         // the range's first, the number, or yes/no
    std::int32_t answer_last;    // the range's last
    // 0 can mean "unchanged" because item numbers start at 1.
    std::int32_t current_after;  // 0: the current item record is unchanged
    int dialogs;
};

// Each case runs one operation and checks its answer, the current item
// record after it, the dialogs shown and that the file is as it was.
const ScanCase scan_cases[] = {
    {"EdgeRange", edge_file, Op::find_range, 0, 1, 4, 0, 0},
    {"EdgeForwardFromFirst", edge_file, Op::next, 1, 0, 0, 3, 0},
    {"EdgeBackFromLast", edge_file, Op::previous, 4, 0, 0, 3, 0},
    {"EdgeBackOverDeleted", edge_file, Op::previous, 3, 0, 0, 1, 0},
    {"EdgeForwardFromLastKeeps", edge_file, Op::next, 4, 0, 0, 0, 0},
    {"EdgeBackFromFirstKeeps", edge_file, Op::previous, 1, 0, 0, 0, 0},
    {"EdgeNextNumberAfterDeletedLast", edge_file, Op::next_number, 3, 6, 0, 5, 0},
    {"EdgeAnyLive", edge_file, Op::any_live, 0, 1, 0, 1, 0},
    {"EdgeReadItem", edge_file, Op::read, 4, 0, 0, 4, 0},
    {"EmptyNextNumber", [] { return Bytes{}; }, Op::next_number, 3, 1, 0, 0, 0},
    {"EmptyRange", [] { return Bytes{}; }, Op::find_range, 0, 0, 0, 0, 0},
    {"EmptyAnyLive", [] { return Bytes{}; }, Op::any_live, 0, 0, 0, 0, 0},
    {"ReadBeyondTheEndKeeps", edge_file, Op::read, 9, 0, 0, 0, 0},
    {"ReadNumberZeroIsRefusedBySeek", edge_file, Op::read, 0, 0, 0, 0, 1},
    {"ReadNegativeNumberIsRefusedBySeek", edge_file, Op::read, -5, 0, 0, 0, 1},
    // Nothing live at all.
    {"AllDeletedRange",
     [] {
         return file_of({{1, true}, {2, true}, {3, true}});
     },
     Op::find_range, 0, 0, 0, 0, 0},
    {"AllDeletedForwardKeeps",
     [] {
         return file_of({{1, true}, {2, true}, {3, true}});
     },
     Op::next, 1, 0, 0, 0, 0},
    {"AllDeletedBackKeeps",
     [] {
         return file_of({{1, true}, {2, true}, {3, true}});
     },
     Op::previous, 3, 0, 0, 0, 0},
    {"AllDeletedAnyLive",
     [] {
         return file_of({{1, true}, {2, true}, {3, true}});
     },
     Op::any_live, 0, 0, 0, 3, 0},
    // A trailing partial record is never an item, even one that would be live.
    {"PartialRange",
     [] {
         // The tail's flag byte says live, but the range stays 1 to 1.
         return file_of({{1, false}, {2, true}}, 227);
     },
     Op::find_range, 0, 1, 1, 0, 0},
    {"PartialNextNumber",
     [] {
         // Two whole records give 2 + 1 = 3; the 100 bytes behind them do not count. The current
         // record ends as item 2, the last whole one.
         return file_of({{1, false}, {2, true}}, 100);
     },
     Op::next_number, 1, 3, 0, 2, 0},
    {"PartialOnlyNextNumber", [] { return file_of({}, 100); }, Op::next_number, 1, 1, 0, 0, 0},
    {"PartialForwardKeeps",
     [] {
         // The step passes deleted item 2 and meets the cut-off record, which counts as the end of
         // the file and not as a read error.
         return file_of({{1, false}, {2, true}}, 227);
     },
     Op::next, 1, 0, 0, 0, 0},
    {"PartialAnyLive",
     [] {
         return file_of({{1, true}}, 227);
     },
     Op::any_live, 0, 0, 0, 1, 0},
    {"PartialReadKeeps",
     [] {
         // A short read must not leave a half-filled current record.
         return file_of({{1, false}}, 227);
     },
     Op::read, 2, 0, 0, 0, 0},
    // A deleted record that names itself: stepping by the stored number
    // would read it for ever.
    {"SelfNamingDeletedBack",
     [] {
         // Place 2 stores number 3. Going back from its stored number gives 3 - 1 = 2, the same
         // record again; going by place gives 1.
         return file_of({{1, false}, {3, true}, {3, false}});
     },
     Op::previous, 3, 0, 0, 1, 0},
    {"SelfNamingDeletedLast",
     [] {
         // The same trap at the end of the file: place 3 stores 4, and 4 - 1 leads back to place
         // 3. The range must come out as 1 to 2.
         return file_of({{1, false}, {2, false}, {4, true}});
     },
     Op::find_range, 0, 1, 2, 0, 0},
    // A number that differs from its place: the place decides.
    {"StrangerForward",
     [] {
         // Place 2 stores 9, but the record arrives in memory as item 2.
         return file_of({{1, false}, {9, false}, {3, false}});
     },
     Op::next, 1, 0, 0, 2, 0},
    {"StrangerBack",
     [] {
         return file_of({{1, false}, {1, false}, {3, false}});
     },
     Op::previous, 3, 0, 0, 2, 0},
    {"StrangerRead",
     [] {
         return file_of({{1, false}, {7, false}});
     },
     Op::read, 2, 0, 0, 2, 0},
    // Numbers that jump.
    {"JumpsRange",
     [] {
         // The last live item is 3, its place, and not the stored 7.
         return file_of({{1, false}, {4, false}, {7, false}});
     },
     Op::find_range, 0, 1, 3, 0, 0},
    {"JumpsNextNumber",
     [] {
         // Three records give 4 as the next number; counting on from the stored 7 would give 8 and
         // leave a gap.
         return file_of({{1, false}, {4, false}, {7, false}});
     },
     Op::next_number, 1, 4, 0, 3, 0},
    {"JumpsBackFromLast",
     [] {
         // Place 2 is deleted and stores 4, so the step goes on from place 2 to place 1.
         return file_of({{1, false}, {4, true}, {7, false}});
     },
     Op::previous, 3, 0, 0, 1, 0},
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in place of
// raw bytes.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to the existing fixture, so these cases and the plain
// TEST_F tests share the same setup.
class ScanTest : public ItemFileTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanTest, AnswersAndKeepsTheFile) {
    const ScanCase& c = GetParam();
    const Bytes before = c.file();
    open(before, "r+b");
    current_at(c.argument);
    // Copied before the call, because the functions work on the designer's record in place.
    const ItemRecord untouched = current();
    std::int32_t answer = 0, answer_last = 0;
    switch (c.op) {
        case Op::find_range: {
            // A failed scan becomes -1, which no case expects, so it cannot pass for the valid
            // answer 0.
            const LiveRange range = find_live_range(designer).value_or(LiveRange{-1, -1});
            answer = range.first;
            answer_last = range.last;
            break;
        }
        // The current record and the dialogs shown tell how a step or a
        // read went.
        case Op::previous:
            (void)step_to_previous_live(designer);
            break;
        case Op::next:
            (void)step_to_next_live(designer);
            break;
        case Op::next_number:
            answer = next_item_number(designer).value_or(-1);
            break;
        case Op::any_live:
            answer = any_live_item(designer).value_or(false) ? 1 : 0;
            break;
        case Op::read:
            (void)read_item(designer, c.argument);
            break;
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(answer_last, c.answer_last);
    // Comparing packed bytes covers all stored fields at once.
    if (c.current_after == 0) {
        EXPECT_EQ(current().pack(), untouched.pack()) << "the current item record changed";
    } else {
        EXPECT_EQ(current().item_number, c.current_after);
        // The number alone would prove nothing where the wanted item equals the current one, as in
        // reading item 4 with 4 already current; the text shows that a record was loaded.
        EXPECT_NE(current().button_text, "current");
    }
    EXPECT_EQ(backend.waits, c.dialogs);
    // None of these operations may write, not even to correct a stored number that differs from
    // its place.
    EXPECT_EQ(stored(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, ScanTest, ::testing::ValuesIn(scan_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemFileTest, ARecordReadCarriesItsPlaceAndAllItsFields) {
    open(file_of({{1, false}, {7, false}}), "r+b");
    EXPECT_TRUE(read_item(designer, 2));
    ItemRecord expected = item(7, false);
    expected.item_number = 2;
    EXPECT_EQ(current().pack(), expected.pack());
}

// --- writes ------------------------------------------------------------------

Bytes with_record(Bytes bytes, std::size_t place, const ItemRecord& record) {
    // Builds the expected file: a copy of the given bytes with one record put at a one-based
    // place. Place 3 starts at 2 x size, and a place just behind the end makes the file one record
    // longer, as an append does.
    const auto packed = record.pack();
    const std::size_t at = (place - 1) * ItemRecord::size;
    if (bytes.size() < at + packed.size()) bytes.resize(at + packed.size());
    std::copy(packed.begin(), packed.end(), bytes.begin() + static_cast<long>(at));
    return bytes;
}

TEST_F(ItemFileTest, AppendToAnEmptyFileLandsAtOffsetZero) {
    open({}, "a+b");
    EXPECT_EQ(next_item_number(designer).value_or(-1), 1);
    current() = item(1, false);
    EXPECT_TRUE(append_item(designer));
    EXPECT_EQ(stored(), with_record({}, 1, item(1, false)));
    EXPECT_EQ(backend.waits, 0);
}

TEST_F(ItemFileTest, AppendAfterADeletedLastRecordTakesANewNumber) {
    open(edge_file(), "a+b");
    const std::int32_t n = next_item_number(designer).value_or(-1);
    ASSERT_EQ(n, 6);
    current() = item(n, false);
    EXPECT_TRUE(append_item(designer));
    EXPECT_EQ(stored(), with_record(edge_file(), 6, item(6, false)));
}

TEST_F(ItemFileTest, AppendAfterReadingWritesAtTheEnd) {
    open(edge_file(), "a+b");
    EXPECT_TRUE(read_item(designer, 1));  // the stream is positioned for reading
    current() = item(6, false);
    EXPECT_TRUE(append_item(designer));
    EXPECT_EQ(stored(), with_record(edge_file(), 6, item(6, false)));
}

TEST_F(ItemFileTest, NoAppendBehindAPartialRecord) {
    const Bytes before = file_of({{1, false}}, 100);
    open(before, "a+b");
    current() = item(2, false);
    EXPECT_EQ(append_item(designer), Failure{FileError::write_error});
    EXPECT_EQ(backend.waits, 1);  // "Unable to write viewable item file"
    EXPECT_EQ(stored(), before);
}

TEST_F(ItemFileTest, RewriteTouchesOnlyItsOwnRecord) {
    open(edge_file(), "r+b");
    EXPECT_TRUE(read_item(designer, 3));
    current().item_name = "renamed";
    current().reserved_2 = 5;
    const ItemRecord written = current();
    EXPECT_TRUE(rewrite_item(designer));
    EXPECT_EQ(stored(), with_record(edge_file(), 3, written));
    EXPECT_EQ(backend.waits, 0);
}

TEST_F(ItemFileTest, DeletingSetsOnlyTheBitAndKeepsTheLength) {
    open(edge_file(), "r+b");
    EXPECT_TRUE(read_item(designer, 3));
    EXPECT_TRUE(mark_item_deleted(designer));
    EXPECT_FALSE(current().live());
    Bytes expected = edge_file();
    expected[2 * ItemRecord::size + 226] = 0x40;
    EXPECT_EQ(stored(), expected);
}

TEST_F(ItemFileTest, ReferenceCountChangesNothingElse) {
    open(edge_file(), "r+b");
    current_at(1);
    EXPECT_TRUE(adjust_reference_count(designer, 4, +1));
    ItemRecord expected = item(4, false);
    expected.reference_count = 3;
    EXPECT_EQ(current().pack(), expected.pack());
    EXPECT_TRUE(adjust_reference_count(designer, 4, -1));
    EXPECT_TRUE(adjust_reference_count(designer, 4, -1));
    expected.reference_count = 1;
    EXPECT_EQ(stored(), with_record(edge_file(), 4, expected));
    EXPECT_EQ(backend.waits, 0);
}

// Writes whose number names no whole record of the file: nothing is
// written, the write dialog says so, and the record in memory keeps its
// state (a refused deletion does not leave the record marked).
enum class WriteOp { rewrite, mark_deleted, adjust };

// For a rewrite or a deletion the number is put into the current record, which decides where the
// write goes; for a count it is the argument.
struct RefusedWrite {
    const char* name;
    std::function<Bytes()> file;
    WriteOp op;
    std::int32_t number;
    int dialogs;
};

// A count for an item that is not there passes quietly, with 0 dialogs, because the read before it
// just finds no record. Number 0 has no place at all and does bring up a dialog.
const RefusedWrite refused_writes[] = {
    {"RewriteBeyondTheEnd", edge_file, WriteOp::rewrite, 6, 1},
    {"RewriteNumberZero", edge_file, WriteOp::rewrite, 0, 1},
    {"RewriteNegative", edge_file, WriteOp::rewrite, -3, 1},
    {"RewriteThePartialRecord",
     [] {
         return file_of({{1, false}}, 200);
     },
     WriteOp::rewrite, 2, 1},
    {"DeleteBeyondTheEnd", edge_file, WriteOp::mark_deleted, 9, 1},
    {"DeleteThePartialRecord",
     [] {
         return file_of({{1, false}}, 200);
     },
     WriteOp::mark_deleted, 2, 1},
    {"CountOfAMissingItem", edge_file, WriteOp::adjust, 6, 0},
    {"CountOfThePartialRecord",
     [] {
         return file_of({{1, false}}, 227);
     },
     WriteOp::adjust, 2, 0},
    {"CountOfItemZero", edge_file, WriteOp::adjust, 0, 1},
};

void PrintTo(const RefusedWrite& c, std::ostream* os) {
    *os << c.name;
}

class RefusedWriteTest : public ItemFileTest, public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(RefusedWriteTest, LeavesTheFileAsItWas) {
    const RefusedWrite& c = GetParam();
    const Bytes before = c.file();
    open(before, "r+b");
    current_at(c.number);
    const ItemRecord untouched = current();
    bool written = false;
    switch (c.op) {
        case WriteOp::rewrite:
            written = rewrite_item(designer).has_value();
            break;
        case WriteOp::mark_deleted:
            written = mark_item_deleted(designer).has_value();
            break;
        case WriteOp::adjust:
            // A missing record is no fault: the file shows that nothing
            // was written.
            (void)adjust_reference_count(designer, c.number, +1);
            break;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(current().pack(), untouched.pack());
    EXPECT_EQ(backend.waits, c.dialogs);
    EXPECT_EQ(stored(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedWriteTest, ::testing::ValuesIn(refused_writes),
                         [](const auto& info) { return std::string(info.param.name); });

// A record whose number names another item's place: what was read from
// place 2 is written back to place 2, and item 1 is not touched.
TEST_F(ItemFileTest, AStrangerIsWrittenBackWhereItWasRead) {
    const Bytes before = file_of({{1, false}, {1, false}, {3, false}});
    open(before, "r+b");
    current_at(1);
    EXPECT_TRUE(step_to_next_live(designer));
    ASSERT_EQ(current().item_number, 2);
    ASSERT_TRUE(mark_item_deleted(designer));
    ItemRecord expected = item(1, true);
    expected.item_number = 2;
    EXPECT_EQ(stored(), with_record(before, 2, expected));

    EXPECT_TRUE(adjust_reference_count(designer, 3, +1));
    EXPECT_TRUE(step_to_previous_live(designer));  // over the deleted stranger to item 1
    EXPECT_EQ(current().item_number, 1);
    EXPECT_EQ(current().button_text, "Button 1");
}

TEST_F(ItemFileTest, ReadErrorsShowTheReadDialog) {
    open(edge_file(), "r+b");
    // A stream opened for writing only cannot be read: every read fails
    // with the error indicator set.
    EXPECT_TRUE(designer.item_stream.close());
    ASSERT_TRUE(designer.item_stream.open(designer.item_file_name, "ab"));
    current_at(1);
    const ItemRecord untouched = current();
    EXPECT_EQ(step_to_next_live(designer), Failure{FileError::read_error});
    EXPECT_EQ(backend.waits, 1);  // one dialog, and the scan stops
    EXPECT_EQ(current().pack(), untouched.pack());
    const FileResult<bool> any = any_live_item(designer);
    ASSERT_FALSE(any.has_value());
    EXPECT_EQ(any.error(), FileError::read_error);
}

// The whole-file scan reads in blocks: every whole record comes once, in
// place order, carrying its place and its fields, however the file's length
// falls against the blocks; a trailing partial record never comes.
struct BlockScanCase {
    const char* name;
    std::size_t records;
    std::size_t partial_tail;
};

Bytes numbered_file(std::size_t records, std::size_t partial_tail) {
    Bytes bytes;
    for (std::size_t n = 1; n <= records; ++n) {
        // Every third record deleted; the stored number is a stranger's.
        const auto packed = item(static_cast<std::int32_t>(n + 1000), n % 3 == 0).pack();
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    const auto tail = item(99, false).pack();
    bytes.insert(bytes.end(), tail.begin(), tail.begin() + static_cast<long>(partial_tail));
    return bytes;
}

class BlockScanTest : public ItemFileTest, public ::testing::WithParamInterface<BlockScanCase> {};

TEST_P(BlockScanTest, HandsEveryWholeRecordOnce) {
    const BlockScanCase& c = GetParam();
    const Bytes before = numbered_file(c.records, c.partial_tail);
    open(before, "r+b");
    std::vector<std::int32_t> places;
    std::size_t live = 0;
    EXPECT_TRUE(scan_item_file(designer, [&](std::int32_t place, ItemRecordBytes bytes) {
                    places.push_back(place);
                    const ItemRecord record = ItemRecord::unpack(bytes);
                    EXPECT_EQ(item_bytes_live(bytes), record.live());
                    EXPECT_EQ(record.item_path, "ITEM" + std::to_string(place + 1000) + ".PCX");
                    EXPECT_EQ(record.live(), place % 3 != 0);
                    if (record.live()) ++live;
                    return ScanStep::go_on;
                }).has_value());
    ASSERT_EQ(places.size(), c.records);
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i], static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(live, c.records - c.records / 3);
    EXPECT_EQ(backend.waits, 0);
    EXPECT_EQ(stored(), before);
}

const BlockScanCase block_scan_cases[] = {
    {"Empty", 0, 0},
    {"OnlyAPartialRecord", 0, 100},
    {"One", 1, 0},
    {"OneShortOfABlock", item_block_records - 1, 227},
    {"ABlock", item_block_records, 0},
    {"ABlockAndOne", item_block_records + 1, 1},
    {"SeveralBlocks", 3 * item_block_records + 7, 0},
};

INSTANTIATE_TEST_SUITE_P(Lengths, BlockScanTest, ::testing::ValuesIn(block_scan_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemFileTest, ABlockScanStopsWhereItIsTold) {
    open(numbered_file(2 * item_block_records, 0), "r+b");
    std::int32_t last = 0;
    EXPECT_TRUE(scan_item_file(designer, [&](std::int32_t place, ItemRecordBytes) {
                    last = place;
                    return place == 5 ? ScanStep::stop : ScanStep::go_on;
                }).has_value());
    EXPECT_EQ(last, 5);
}

// A file cut while the first block is looked at, as another program would
// cut it: the scan ends at the new end, without a fault.
TEST_F(ItemFileTest, AFileShortenedDuringABlockScanEndsItAtTheNewEnd) {
    constexpr std::size_t size = ItemRecord::size;
    const std::size_t block = item_block_records;
    struct Case {
        const char* name;
        std::size_t new_length;  // bytes
        std::size_t visited;
    };
    const Case cases[] = {
        {"not cut", (block + 100) * size, block + 100},
        {"cut part-way through the second block", (block + 50) * size, block + 50},
        {"cut part-way through a record", (block + 50) * size + size / 2, block + 50},
        {"cut at the end of the first block", block * size, block},
        {"cut to one record", size, block},  // the first block came before the cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(numbered_file(block + 100, 0), "r+b");
        std::size_t visited = 0;
        EXPECT_TRUE(scan_item_file(designer, [&](std::int32_t place, ItemRecordBytes) {
                        if (place == 1)
                            std::filesystem::resize_file(designer.item_file_name, c.new_length);
                        EXPECT_EQ(place, static_cast<std::int32_t>(++visited));
                        return ScanStep::go_on;
                    }).has_value());
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(backend.waits, 0);
        (void)designer.item_stream.close();  // open again on the next case's file
    }
}

// A file of three blocks is three reads: the second one failing shows the
// read dialog once and ends the scan after the first block's records.
TEST_F(ItemFileTest, AFailedBlockReadEndsTheScanWithItsDialog) {
    open(numbered_file(2 * item_block_records + 1, 0), "r+b");
    ASSERT_TRUE(designer.screen.faults().files.configure("item:read:2", FileFault::fail));
    std::size_t handed = 0;
    EXPECT_EQ(scan_item_file(designer,
                             [&](std::int32_t, ItemRecordBytes) {
                                 ++handed;
                                 return ScanStep::go_on;
                             }),
              Failure{FileError::read_error});
    EXPECT_EQ(handed, item_block_records);
    EXPECT_EQ(backend.waits, 1);  // "Unable to read viewable item file"
}

// --- faults while writing ------------------------------------------------------

// Every way a write can fail part-way: the file is whole records afterwards,
// each in its old version, the write dialog was shown once, and the same
// write goes through once the fault has passed.
enum class Writing { append, rewrite, mark_deleted, adjust };

// The setting is given to the fault switch after the file is open; it spoils the first attempt
// only, so the second needs no reset.
struct WriteFault {
    const char* name;
    Writing op;
    const char* setting;  // VOD_FAIL_FILE
};

const WriteFault write_faults[] = {
    {"AppendFails", Writing::append, "item:write:1"},
    {"AppendWritesHalf", Writing::append, "item:short-write:1"},
    {"AppendFlushFails", Writing::append, "item:flush:1"},
    {"RewriteFails", Writing::rewrite, "item:write:1"},
    {"RewriteWritesHalf", Writing::rewrite, "item:short-write:1"},
    {"RewriteFlushFails", Writing::rewrite, "item:flush:1"},
    {"DeleteWritesHalf", Writing::mark_deleted, "item:short-write:1"},
    {"DeleteFlushFails", Writing::mark_deleted, "item:flush:1"},
    {"CountWritesHalf", Writing::adjust, "item:short-write:1"},
    {"CountFlushFails", Writing::adjust, "item:flush:1"},
};

void PrintTo(const WriteFault& c, std::ostream* os) {
    *os << c.name;
}

class WriteFaultTest : public ItemFileTest, public ::testing::WithParamInterface<WriteFault> {
protected:
    FileResult<void> attempt(Writing op) {
        switch (op) {
            case Writing::append:
                current() = item(6, false);
                return append_item(designer);
            case Writing::rewrite:
                EXPECT_TRUE(read_item(designer, 3));
                current().button_text = "renamed";
                return rewrite_item(designer);
            case Writing::mark_deleted:
                EXPECT_TRUE(read_item(designer, 3));
                return mark_item_deleted(designer);
            case Writing::adjust:
                return adjust_reference_count(designer, 3, +1);
        }
        return {};
    }
};

TEST_P(WriteFaultTest, LeavesTheOldRecordsAndTheNextWriteWorks) {
    const WriteFault& c = GetParam();
    const Bytes before = edge_file();
    open(before, c.op == Writing::append ? "a+b" : "r+b");
    ASSERT_TRUE(designer.screen.faults().files.configure(c.setting, FileFault::fail));
    EXPECT_EQ(attempt(c.op), Failure{FileError::write_error});
    EXPECT_EQ(backend.waits, 1);  // "Unable to write viewable item file"
    EXPECT_EQ(stored(), before);
    if (c.op == Writing::mark_deleted) {
        EXPECT_TRUE(current().live());
    }
    if (c.op == Writing::adjust) {
        EXPECT_EQ(current().reference_count, 2);
    }

    EXPECT_TRUE(attempt(c.op));
    EXPECT_EQ(backend.waits, 1);
    const Bytes after = stored();
    ASSERT_EQ(after.size(), before.size() + (c.op == Writing::append ? ItemRecord::size : 0));
    EXPECT_EQ(std::memcmp(after.data(), before.data(), 2 * ItemRecord::size), 0);
    EXPECT_EQ(std::memcmp(after.data() + 3 * ItemRecord::size, before.data() + 3 * ItemRecord::size,
                          2 * ItemRecord::size),
              0);
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, ::testing::ValuesIn(write_faults),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream that appends would put an in-place write after the records.
TEST_F(ItemFileTest, NoInPlaceWriteOnAStreamThatAppends) {
    const Bytes before = edge_file();
    open(before, "a+b");
    EXPECT_TRUE(read_item(designer, 3));
    current().button_text = "renamed";
    EXPECT_EQ(rewrite_item(designer), Failure{FileError::write_error});
    EXPECT_EQ(mark_item_deleted(designer), Failure{FileError::write_error});
    EXPECT_TRUE(current().live());
    EXPECT_EQ(stored(), before);
}

// --- the bits a write does not own -------------------------------------------

TEST_F(ItemFileTest, WritesKeepTheFlagBitsTheyDoNotOwn) {
    struct Case {
        const char* name;
        std::uint8_t stored, written;
        std::function<FileResult<void>(Designer&)> op;
    };
    const Case cases[] = {
        {"delete", 0x01, 0x41, [](Designer& d) { return mark_item_deleted(d); }},
        {"delete all bits", 0xBF, 0xFF, [](Designer& d) { return mark_item_deleted(d); }},
        {"rewrite", 0x81, 0x81, [](Designer& d) { return rewrite_item(d); }},
        {"count", 0x05, 0x05, [](Designer& d) { return adjust_reference_count(d, 2, +1); }},
    };
    for (const Case& c : cases) {
        Bytes bytes = edge_file();
        bytes[ItemRecord::size + 226] = c.stored;  // item 2
        open(bytes, "r+b");
        EXPECT_TRUE(read_item(designer, 2));
        EXPECT_TRUE(c.op(designer)) << c.name;
        EXPECT_EQ(stored()[ItemRecord::size + 226], c.written) << c.name;
        EXPECT_TRUE(designer.item_stream.close());
    }
}

}  // namespace
}  // namespace vod
