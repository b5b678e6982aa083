/*
 * Checks that packed hierarchy records come out whole and in file order, whether they are read
 * through a view of the whole file, fed to a scanner in pieces or pulled from a reader block by
 * block. Each way gives a record's zero-based place and its bytes to a callback, whose ScanStep
 * answer decides whether the scan goes on. The view is the yardstick for the scanner, so its own
 * test compares it with keys written out by hand. The last tests read and write the key inside a
 * record's bytes.
 */
#include "context/hierarchy_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hierarchy_files.hpp"

namespace vod {
namespace {

using testing_support::hierarchy_file;
using testing_support::HierarchyBytes;

// Owns a copy of the key, so a list stays valid after the bytes given to the callback are gone.
// The defaulted comparison lets one check cover place, key and order.
struct Seen {
    std::size_t place;
    std::string key;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen_in_view(const HierarchyBytes& file) {
    std::vector<Seen> seen;
    HierarchyView(file).scan([&](std::size_t place, HierarchyRecordBytes r) {
        seen.push_back({place, std::string(record_key(r))});
        return ScanStep::go_on;
    });
    return seen;
}

TEST(HierarchyView, WholeRecordsAndTheTrailingPart) {
    // The scan does not filter: "0x" is handed out at place 1 although is_node_record refuses it.
    // The 123 bytes at the end are counted but never become a fifth record.
    const HierarchyBytes file = hierarchy_file({{"2"}, {"0x"}, {"12"}, {"1"}}, 123);
    const HierarchyView view(file);
    EXPECT_EQ(view.record_count(), 4u);
    EXPECT_EQ(view.trailing_bytes(), 123u);
    const std::vector<Seen> expected{{0, "2"}, {1, "0x"}, {2, "12"}, {3, "1"}};
    EXPECT_EQ(seen_in_view(file), expected);
    EXPECT_EQ(record_item_ref(view.record(0)), HierarchyRecord::menu_ref);
    EXPECT_TRUE(is_node_record(view.record(0)));
    EXPECT_FALSE(is_node_record(view.record(1)));
}

// Fed in blocks of any size, the scanner hands out the same records as the
// view of the whole file, and keeps the trailing part as partial bytes.
TEST(HierarchyView, BlocksOfAnySizeGiveTheSameRecords) {
    HierarchyBytes file;
    // Keys run "1a" to "9a" and start again, so neighbours differ and a skipped or repeated record
    // shows.
    for (int i = 0; i < 200; ++i)
        testing_support::append_raw(file, {std::to_string(1 + i % 9) + "a"});
    const auto tail = HierarchyRecord{}.pack();
    file.insert(file.end(), tail.begin(), tail.begin() + 77);
    const std::vector<Seen> expected = seen_in_view(file);
    ASSERT_EQ(expected.size(), 200u);

    for (std::size_t block :
         {std::size_t{1}, std::size_t{7}, std::size_t{339}, std::size_t{340}, std::size_t{341},
          std::size_t{680}, hierarchy_block_size, file.size()}) {
        SCOPED_TRACE(block);
        // A new scanner for each block size, since it carries places and partial bytes from one
        // feed to the next.
        HierarchyBlockScanner scanner;
        std::vector<Seen> seen;
        for (std::size_t at = 0; at < file.size(); at += block) {
            const std::size_t n = std::min(block, file.size() - at);
            scanner.feed(std::span(file).subspan(at, n), [&](std::size_t place, auto r) {
                seen.push_back({place, std::string(record_key(r))});
                return ScanStep::go_on;
            });
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(scanner.records(), 200u);
        EXPECT_EQ(scanner.partial_bytes(), 77u);
    }
}

TEST(HierarchyView, StreamScanReadsLargeBlocksAndStopsWhenTold) {
    HierarchyBytes file;
    for (int i = 0; i < 1000; ++i) testing_support::append_raw(file, {i == 700 ? "7" : "1"});
    std::vector<std::uint8_t> buffer(hierarchy_block_size);
    // Read position shared with the lambda below; it must go back to 0 before the second scan.
    std::size_t at = 0;
    std::vector<std::size_t> reads;
    auto read = [&](std::span<std::uint8_t> into) {
        // At the end of the file this gives 0, which is how the scan learns that nothing is left.
        const std::size_t n = std::min(into.size(), file.size() - at);
        std::copy_n(file.begin() + static_cast<long>(at), n, into.begin());
        at += n;
        reads.push_back(n);
        return n;
    };
    std::size_t found = 0;
    const ScanStep step = scan_in_blocks(buffer, read, [&](std::size_t place, auto r) {
        if (record_key(r) != "7") return ScanStep::go_on;
        found = place;
        return ScanStep::stop;
    });
    EXPECT_EQ(step, ScanStep::stop);
    EXPECT_EQ(found, 700u);
    // Records 0 to 700 lie in the first four blocks of 192 records; nothing more is read.
    EXPECT_EQ(reads, std::vector<std::size_t>(4, hierarchy_block_size));

    at = 0;
    reads.clear();
    std::size_t visited = 0;
    EXPECT_EQ(scan_in_blocks(buffer, read,
                             [&](std::size_t, auto) {
                                 ++visited;
                                 return ScanStep::go_on;
                             }),
              ScanStep::go_on);
    // 1000 records are 5 x 192 = 960 and 40 more; the seventh read returns 0.
    EXPECT_EQ(visited, 1000u);
    EXPECT_EQ(reads.size(), 7u);  // five whole blocks, the rest, and the end
}

TEST(HierarchyView, ScannerAfterAStopHandsOutNothingMore) {
    const HierarchyBytes file = hierarchy_file({{"1"}, {"2"}, {"3"}});
    HierarchyBlockScanner scanner;
    int visits = 0;
    auto stop_at_second = [&](std::size_t place, auto) {
        ++visits;
        return place == 1 ? ScanStep::stop : ScanStep::go_on;
    };
    // The first 500 bytes end inside the second record, so only place 0 can be handed out yet.
    EXPECT_EQ(scanner.feed(std::span(file).first(500), stop_at_second), ScanStep::go_on);
    EXPECT_EQ(scanner.feed(std::span(file).subspan(500), stop_at_second), ScanStep::stop);
    // The stop is remembered: feeding the file again answers stop without calling the visitor, so
    // visits stays at 2.
    EXPECT_EQ(scanner.feed(std::span(file), stop_at_second), ScanStep::stop);
    EXPECT_EQ(visits, 2);
}

TEST(HierarchyView, RecordKeyStopsAtTheFieldsTerminator) {
    HierarchyBytes file = hierarchy_file({{"1"}});
    // The field has 102 bytes, the last kept for the terminator, so at most 101 characters are
    // read even when it is missing.
    std::fill(file.begin(), file.begin() + 102, '4');  // no terminator in the key field
    EXPECT_EQ(record_key(HierarchyView(file).record(0)), std::string(101, '4'));
}

TEST(HierarchyView, WriteRecordKeyTouchesOnlyTheKeyField) {
    HierarchyBytes file = hierarchy_file({{"1234567"}});
    const HierarchyBytes before = file;
    const MutableHierarchyRecordBytes record(file.data(), HierarchyRecord::size);
    write_record_key(record, "3B");
    EXPECT_EQ(record_key(record), "3b");
    // The new key is shorter than the old one; the rest of the field must be zeroed or "34567"
    // would remain behind it.
    EXPECT_TRUE(std::all_of(file.begin() + 2, file.begin() + 102, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(file.begin() + 102, file.end(), before.begin() + 102));
    // 120 characters are cut to 101, lower-cased, and the terminator at offset 101 is kept.
    write_record_key(record, std::string(120, 'Z'));
    EXPECT_EQ(record_key(record), std::string(101, 'z'));
    EXPECT_EQ(file[101], 0);
    EXPECT_TRUE(std::equal(file.begin() + 102, file.end(), before.begin() + 102));
}

}  // namespace
}  // namespace vod
