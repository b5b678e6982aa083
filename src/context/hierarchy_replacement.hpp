#pragma once
// Removing a node (or only its subordinates) from the hierarchy file so
// that a kill at any moment leaves either the whole old tree or the whole
// new one. The pass of context/hierarchy_removal.hpp runs over the file's
// bytes in memory, read in large blocks; the result is written beside the
// file under a random name created exclusively (".NAME.new-XXXXXX", see
// os/file_replacement.hpp), pushed to the disk, renamed over the file (over
// the target of a link the author made, never over the link), and the
// stream is opened on it again in the mode it was in. The bytes of the new
// file are exactly those the pass would leave writing each changed record
// back over itself: the same records in the same places, a trailing
// partial record kept as it was.
//
// Nothing here touches the item file: the caller lowers the reference
// counts by `tally.deltas` once the new tree is in place, so that a kill
// in between leaves a count too high (which only stops a deletion) and
// never one too low.

#include <optional>
#include <string>
#include <string_view>

#include "context/hierarchy_removal.hpp"
#include "os/streams.hpp"

namespace vod {

// The step at which the file work stopped.
enum class ReplacementStep {
    read,     // reading the file: nothing changed
    write,    // writing the new file beside it: nothing changed
    replace,  // renaming it over the file: nothing changed
    reopen,   // the new tree is in place, but the stream could not be opened on it
};

// The fault that stopped the file work, and where.
struct ReplacementFault {
    ReplacementStep step = ReplacementStep::read;
    FileError error = FileError::read_error;
    friend bool operator==(const ReplacementFault&, const ReplacementFault&) = default;
};

struct TreeReplacement {
    RemovalStatus removal = RemovalStatus::not_a_node;  // what the pass found
    std::optional<ReplacementFault> fault;              // none: everything went through
    RemovalTally tally;  // valid when the new tree is in place (no fault, or reopen)

    bool tree_replaced() const {
        return removal == RemovalStatus::removed &&
               (!fault || fault->step == ReplacementStep::reopen);
    }
};

// `stream` is the hierarchy stream on `file_name`. When the pass changes
// no record the file is left alone (and the stream as it was).
TreeReplacement remove_from_hierarchy_file(Stream& stream, const std::string& file_name,
                                           std::string_view key, RemovalScope scope);

}  // namespace vod
