#pragma once
// The cross-file check of an application's two files. Each finding names
// the file, the record (numbered from 1 in file order) and the field, and
// says whether `kvtool check --repair` has a sound answer for it.
//
// The checks: a trailing partial record (either file); an item number that
// differs from its place; a live key that is empty or holds a character
// outside the digits of positions; a key of more than 101 characters; a
// second live record with a key taken before; a gap among the called items
// of a calling item; a node whose calling item has no live record; a node
// below an external program; an item_ref that is no kind of node, or that
// names a missing or deleted item; a reference_count that differs from the
// number of live viewable item nodes naming the item; a hotspot on a node
// whose calling item is not a viewable item node; a hotspot rectangle with
// left > right or top > bottom.
//
// Items are named by their place, as the designer reads them: item n is
// the record at (n - 1) x 228.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vod::toolkit {

enum class FindingKind {
    partial_record,
    item_number,
    key_character,
    key_too_long,
    duplicate_key,
    called_item_gap,
    calling_item_missing,
    below_external_program,
    no_kind_of_node,
    unknown_item,
    reference_count,
    hotspot_calling_item,
    hotspot_rectangle,
    missing_file,  // a picture, report or icon named that cannot be found (named_files.hpp)
};

enum class FileRole { items, hierarchy };
enum class Mend { none, repairable };

struct Finding {
    FindingKind kind = FindingKind::partial_record;
    FileRole file = FileRole::items;
    std::size_t record = 0;  // 1-based place in the file
    std::string field;       // empty for the record as a whole
    std::string message;
    Mend mend = Mend::none;
    std::string gap_key;  // called_item_gap: the key of the missing position
};

struct CheckReport {
    std::vector<Finding> findings;
    std::size_t repairable() const;
};

CheckReport check_application(std::span<const std::uint8_t> items,
                              std::span<const std::uint8_t> hierarchy);

// How many live records name each item: counts[n] for item n (index 0
// unused), for items 1 to item_count. Every record that is not deleted
// counts, duplicates and records with a damaged key included: the designer's
// deletion guard keeps an item while its count is above 0, and a record
// that still names the item must keep it.
std::vector<std::int64_t> nodes_naming_items(std::span<const std::uint8_t> hierarchy,
                                             std::size_t item_count);

// One line: "PATH: record N, FIELD: MESSAGE".
std::string finding_line(const Finding& finding, const std::string& items_path,
                         const std::string& hierarchy_path);

}  // namespace vod::toolkit
