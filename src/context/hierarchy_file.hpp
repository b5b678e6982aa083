#pragma once
// Operations on the hierarchy file, at the two levels of the item file (see
// context/item_file.hpp): HierarchyFile over a stream, answering a
// FileResult and showing nothing, and the functions on the designer's
// hierarchy stream, calling item record and called item table, which show
// a fault through show_hierarchy_file_fault (and the item file's through
// show_item_file_fault) and carry on.
//
// Every scan reads the whole records from offset 0 in large blocks
// (hierarchy_block_size) and runs the pure operations of called_items.hpp
// and hierarchy_changes.hpp over them, so that the records, their order
// and the damaged-file rules are exactly the in-memory ones. A trailing
// part of a record is never read.
//
// Writes keep the file whole records, each in its old or its new version:
// an append lands on a record boundary (a trailing partial record is cut
// off first) and is cut back off when it fails; a rewrite puts the
// record's old bytes back when the new ones could not all be written.
//
// The operations that store or replace a viewable item node adjust the
// reference counts in the item file in the same step: raises before the
// hierarchy record is written, lowers after it, so that a run cut short
// leaves a count too high (which only stops a deletion) and never too low.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "context/called_items.hpp"
#include "context/designer.hpp"
#include "context/hierarchy_changes.hpp"
#include "context/reference_counts.hpp"
#include "os/error_or.hpp"
#include "os/streams.hpp"
#include "screen/dialogs.hpp"

namespace vod {

// The reads of a scan: the file's whole records from offset 0, a block of
// hierarchy_block_size at a time, into a block of its own.
class HierarchyBlockReader {
public:
    explicit HierarchyBlockReader(Stream& stream) : stream_(stream) {}

    // Measures the file and puts the stream at its start.
    FileResult<void> start();
    // The next block of whole records' bytes into `block`, empty at the end.
    // Only the whole records are asked for, so every read but the last of a
    // file that another program shortens meanwhile delivers all it asks; the
    // last one gives what came before the new end, and then the end.
    FileResult<void> next(std::span<const std::uint8_t>& block);
    // The whole records of the file, or of what came of a shortened one.
    std::size_t records() const;

private:
    Stream& stream_;
    std::vector<std::uint8_t> block_;
    std::size_t whole_ = 0;
    std::size_t done_ = 0;  // bytes handed out
    bool shortened_ = false;
};

// The fault that cut a scan short, with what the scan had found before it.
template <typename T>
struct CutShort {
    FileError error;
    T before;
};

class HierarchyFile {
public:
    explicit HierarchyFile(Stream& stream) : stream_(stream) {}

    // Reads one record at the stream's position; `record` is unchanged
    // unless a whole record came (ok). end_of_file at the end of the file,
    // where a trailing part of a record is ignored.
    FileResult<void> read_next(HierarchyRecord& record);
    // Reads records into `record` from the start until a live one: whether
    // there is one.
    FileResult<bool> any_live_node(HierarchyRecord& record);

    // Hands every whole record, from offset 0, to `visit` until it stops;
    // reads in blocks of hierarchy_block_size. Answers the number of whole
    // records of the file. A file that another program shortens during the
    // scan ends it at its new end, without a fault: the whole records read
    // before that end are handed on, and they are the count.
    // The visitor is called as `visit(std::size_t place, HierarchyRecordBytes
    // record)` and answers a ScanStep; a template, so that the visit of each
    // record is a direct call.
    template <class Visit>
    FileResult<std::size_t> scan(Visit&& visit) {
        HierarchyBlockReader reader(stream_);
        VOD_TRY(reader.start());
        HierarchyBlockScanner scanner;
        for (;;) {
            std::span<const std::uint8_t> block;
            VOD_TRY(reader.next(block));
            if (block.empty() || scanner.feed(block, visit) == ScanStep::stop)
                return reader.records();
        }
    }

    // The called items of `calling_key`. A fault part-way leaves the slots
    // read before it in the error (CutShort::before).
    ErrorOr<CalledItems, CutShort<CalledItems>> load_called_items(std::string_view calling_key);
    // The first live record with the key (empty without one); the stream is
    // left just behind it. When the record was found but the seek behind it
    // failed, the error holds the record (CutShort::before).
    ErrorOr<std::optional<FoundRecord>, CutShort<std::optional<FoundRecord>>> find_hierarchy_record(
        std::string_view key);

    // The append of the slot, planned on the file as it is: its key, its
    // place after the whole records, the position not yet taken.
    FileResult<AppendPlan> plan_append(const HierarchyRecord& calling, const CalledItemTable& table,
                                       int slot);
    // The rewrite of the slot over the first live record with its key.
    FileResult<RewritePlan> plan_rewrite(const HierarchyRecord& slot);
    // The called items of `node_key` with a hotspot, with their rectangles
    // made zero.
    FileResult<std::vector<RecordWrite>> plan_clear_subitem_hotspots(std::string_view node_key);

    // Writes a planned append after the whole records, then flushes.
    FileResult<void> write_appended(const RecordWrite& write);
    // Writes a record over the whole record at its place, then flushes (not
    // on a stream in an "a" mode, which would add it at the end instead).
    FileResult<void> write_in_place(const RecordWrite& write);

private:
    Stream& stream_;
};

// The dialog for a fault of the hierarchy file; nothing for ok or
// end_of_file.
void show_hierarchy_file_fault(ScreenLayer& screen, const CallerBuffer& buffer, FileError error);

// --- on the designer's hierarchy stream ---------------------------------------

// The modes the hierarchy screens re-open the stream in.
enum class HierarchyFileMode { append, update };  // "a+b", "r+b"

// Re-opens the hierarchy stream on its name in `mode`. On failure shows the
// shell's dialog ("Unable to access the hierarchy file."); the caller then
// does not go on with the stream.
FileResult<void> reopen_hierarchy_file(Designer& designer, HierarchyFileMode mode);

// Reads one record at the stream's position into `record` (see
// HierarchyFile::read_next); a read error shows the read dialog.
FileResult<void> read_hierarchy_record(Designer& designer, HierarchyRecord& record,
                                       const BlockPtr& buffer);

// Whether the file holds a live node (not_open without a stream). Reads
// into the calling item record.
FileResult<bool> any_live_node(Designer& designer, const BlockPtr& buffer = nullptr);

// Resets the 35 slots of the called item table.
void clear_called_items(Designer& designer);
// Loads the called items of the calling item record into the table and
// answers their count (which the caller keeps as the called item count).
int load_called_items(Designer& designer, const BlockPtr& buffer = nullptr);
// Copies the first live record with the key into the calling item record;
// without one the record is unchanged. Answers whether one was found.
bool find_hierarchy_record(Designer& designer, std::string_view key,
                           const BlockPtr& buffer = nullptr);

// Makes the selected called item the calling item and loads its called
// items (the level one deeper), or makes the calling item's own calling
// item current (the level one higher; from a one-digit key the Main Screen,
// without reading the file). The screens redraw on what they answer.
LevelMove descend_to_called_item(Designer& designer, const BlockPtr& buffer = nullptr);
LevelMove ascend_to_calling_item(Designer& designer, const BlockPtr& buffer = nullptr);
// Sets the Main Screen as calling item (level 0) and loads its called
// items.
void set_main_screen(Designer& designer, const BlockPtr& buffer = nullptr);

// Gives the selected slot its key; answers why not when it cannot have one
// (the calling item already 101 levels deep, say).
ChildKeyStatus make_called_item_key(Designer& designer);

// The file whose fault kept a planned node from being written, its dialog
// shown. A fault of the item file is a count the node needs that could not
// be raised: the node is then not written, so that no count is too low.
enum class NodeFile : std::uint8_t { hierarchy, items };
struct NodeFault {
    NodeFile file = NodeFile::hierarchy;
    FileError error = FileError::write_error;
    friend bool operator==(const NodeFault&, const NodeFault&) = default;
};

// Why no node was written: what the plan found in its stead (an
// AppendStatus other than appended, a RewriteStatus other than rewritten),
// or a fault of one of the files.
template <typename Plan>
using NodeNotWritten = std::variant<Plan, NodeFault>;
// A node written, with the counts it changed in the item file; or why none
// was.
template <typename Plan>
using NodeWrite = ErrorOr<ReferenceDeltas, NodeNotWritten<Plan>>;

// The node writes below push both files to the disk before they answer, in
// the order that keeps a count from ever being too low after a power cut:
// the raised counts (item file), then the node (hierarchy file), then the
// lowered counts (item file). A failed sync shows its write error; what was
// written stays written.
//
// Writes the selected slot as a new record after the others, with its key
// made first, and raises its item's count for a viewable item node. The
// slot keeps the new key when it was written.
NodeWrite<AppendStatus> append_called_item(Designer& designer, const BlockPtr& buffer = nullptr);
// Writes the selected slot over the record with its key; the counts follow
// the record the file held (its item lowered) and the slot (raised).
// Nothing is written when no live record has the key. The calling item
// record is the same afterwards.
NodeWrite<RewriteStatus> rewrite_called_item(Designer& designer, const BlockPtr& buffer = nullptr);
// Makes the hotspot of every called item of the selected called item zero,
// rewriting each changed record; answers how many were rewritten.
std::size_t clear_subitem_hotspots(Designer& designer, const BlockPtr& buffer = nullptr);

inline void backup_called_items(Designer& designer) {
    backup_called_items(designer.called_item_table, designer.hierarchy.saved_called_item_table);
}
inline void restore_called_items(Designer& designer) {
    restore_called_items(designer.called_item_table, designer.hierarchy.saved_called_item_table);
}

// Applies the raising (`DeltaSide::raises`) or the lowering deltas to the
// reference counts in the item file; each count is held between 0 and the
// 32-bit limit and only live items change. Answers the deltas applied;
// the first fault of the item file met on the way goes to `trouble`. What
// was changed is pushed to the disk (sync_item_file) before it answers.
enum class DeltaSide { raises, lowers };
ReferenceDeltas apply_reference_deltas(Designer& designer, const ReferenceDeltas& deltas,
                                       DeltaSide side, const BlockPtr& buffer = nullptr,
                                       FileResult<void>* trouble = nullptr);

}  // namespace vod
