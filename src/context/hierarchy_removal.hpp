#pragma once
// Removing a node with its subordinates, and renumbering the siblings after
// it, in one pass over the file's records in file order.
//
// With K the key of the node removed and L its length, each live record R
// with a node key is
// - marked deleted (its key's first character made "0") when its key is K
//   or starts with K: the node and its subordinates; each one that is a
//   viewable item node lowers its item's count by one;
// - renumbered when its key sorts after K and its first L - 1 digits are
//   K's: a later sibling of the node or a subordinate of one. The digit at
//   index L - 1 goes one position down (b to a, a to 9, 2 to 1), so that
//   the positions stay without gaps;
// - left alone otherwise.
// Keys are compared by the positions their digits stand for, without regard
// to case. A record the pass changes is written back as it was read but for
// its key field, which holds the new key in lower case. Deleted records and
// records with a damaged key are never touched.
//
// Converting a node to an external program removes only its subordinates:
// every live record below K is marked deleted and nothing is renumbered (the
// result of removing its called items from the last to the first).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "context/hierarchy_view.hpp"
#include "context/reference_counts.hpp"

namespace vod {

enum class RemovalScope { node_and_subordinates, subordinates_only };
enum class RecordStep { left_alone, marked_deleted, renumbered };

struct RemovalTally {
    std::size_t marked_deleted = 0;
    std::size_t renumbered = 0;
    ReferenceDeltas deltas;  // -1 a removed viewable item node
};

// The pass, record by record: changes a record in place and says what it
// did, so that a stream can run it over the blocks it reads and write back
// (or on) what changed.
class RemovalPass {
public:
    RemovalPass(std::string_view key, RemovalScope scope);
    RecordStep apply(MutableHierarchyRecordBytes record);
    const RemovalTally& tally() const { return tally_; }

private:
    std::string key_;  // K, in lower case
    RemovalScope scope_;
    bool active_;  // K is a node key; any other K removes nothing
    RemovalTally tally_;
};

enum class [[nodiscard]] RemovalStatus{
    removed,
    not_a_node,   // K is no node key (an empty or never stored slot): nothing changes
    node_missing  // no live record has K: nothing changes, nothing is renumbered
};
struct [[nodiscard]] RemovalResult {
    RemovalStatus status = RemovalStatus::not_a_node;
    RemovalTally tally;
    std::vector<std::size_t> changed;  // places of the records changed, in file order
};

// Runs the pass over a file held in memory (its whole records; a trailing
// partial record stays as it is).
RemovalResult remove_node(std::span<std::uint8_t> file, std::string_view key);
RemovalResult remove_subordinates(std::span<std::uint8_t> file, std::string_view key);

}  // namespace vod
