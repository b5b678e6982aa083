#pragma once
// Mending what a check found, where there is one sound answer: a trailing
// partial record is cut off; a hotspot that cannot exist (on a node whose
// calling item is not a viewable item node, or with left > right or top >
// bottom) is cleared; a gap among called items is closed by the renumbering
// of the removal pass (the later siblings and their subordinates move one
// position down), unless live records below the missing position would
// collide; and every live item's reference_count is set to the number of
// live viewable item nodes naming it. Nothing else changes: no record is
// added, removed or marked, and a record's other bytes stay as they were.
// Two nodes on one key, an unknown item, a damaged key and the like have no
// sound answer and are left for the author.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolkit/check/check.hpp"

namespace vod::toolkit {

struct Change {
    FileRole file = FileRole::items;
    std::size_t record = 0;  // 1-based
    std::string field;       // empty for the record as a whole
    std::string message;
};

struct [[nodiscard]] RepairResult {
    std::vector<std::uint8_t> items;
    std::vector<std::uint8_t> hierarchy;
    std::vector<Change> changes;  // in file order, the item file first
};

RepairResult repair_application(std::span<const std::uint8_t> items,
                                std::span<const std::uint8_t> hierarchy);

std::string change_line(const Change& change, const std::string& items_path,
                        const std::string& hierarchy_path);

}  // namespace vod::toolkit
