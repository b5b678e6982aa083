#include "context/hierarchy_replacement.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "context/hierarchy_view.hpp"
#include "os/directory.hpp"
#include "os/file_creation.hpp"
#include "os/file_replacement.hpp"

namespace vod {

namespace {

FileResult<void> read_whole_file(Stream& stream, std::vector<std::uint8_t>& bytes) {
    const std::int64_t length = VOD_TRY(stream.length());
    VOD_TRY(stream.seek(0, SeekFrom::start));
    bytes.resize(static_cast<std::size_t>(length));
    for (std::size_t at = 0; at < bytes.size(); at += hierarchy_block_size) {
        const std::size_t n = std::min(hierarchy_block_size, bytes.size() - at);
        const FileResult<void> status = stream.read(std::span<std::uint8_t>(bytes.data() + at, n));
        // The file cannot have become shorter under the designer; a read
        // that finds its end early is a read that failed.
        if (status == Failure{FileError::end_of_file}) return Failure{FileError::read_error};
        if (!status) return status;
    }
    return {};
}

// The new file, beside `target`, in blocks: the writes a save of the
// records would make.
bool write_new_file(FileReplacement& next, std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += hierarchy_block_size) {
        const std::size_t n = std::min(hierarchy_block_size, bytes.size() - at);
        if (!next.write(bytes.subspan(at, n))) return false;
    }
    return true;
}

}  // namespace

TreeReplacement remove_from_hierarchy_file(Stream& stream, const std::string& file_name,
                                           std::string_view key, RemovalScope scope) {
    TreeReplacement result;
    if (classify_key(key) != KeyKind::node) return result;

    std::vector<std::uint8_t> bytes;
    if (FileResult<void> read = read_whole_file(stream, bytes); !read) {
        result.fault = ReplacementFault{ReplacementStep::read, read.release_error()};
        return result;
    }
    const RemovalResult pass = scope == RemovalScope::node_and_subordinates
                                   ? remove_node(bytes, key)
                                   : remove_subordinates(bytes, key);
    result.removal = pass.status;
    if (pass.status != RemovalStatus::removed || pass.changed.empty()) {
        result.tally = pass.tally;
        return result;
    }

    // The rename goes over the file as it is named on the disk, and over
    // the file a link the author made points to, never over the link.
    const std::string target = existing_name_or(file_name);
    const std::string replaced = replacement_target(target);
    FileReplacement next(replaced, StreamKind::hierarchy, replacement_mode(replaced));
    if (!next.made() || !write_new_file(next, bytes)) {
        result.fault = ReplacementFault{
            ReplacementStep::write, next.made() ? FileError::write_error : FileError::access_error};
        return result;
    }
    // A folder that could not be pushed after the rename still holds the
    // new tree: the tree is replaced, as the stream opened on it sees.
    switch (next.commit()) {
        case ReplacementStatus::replaced:
        case ReplacementStatus::not_synced:
            break;
        case ReplacementStatus::cannot_create:
        case ReplacementStatus::cannot_write:
            result.fault = ReplacementFault{ReplacementStep::write, FileError::write_error};
            return result;
        case ReplacementStatus::cannot_replace:
            result.fault = ReplacementFault{ReplacementStep::replace, FileError::write_error};
            return result;
    }
    result.tally = pass.tally;
    // In the mode it was in: add mode appends, the others write in place.
    if (FileResult<void> opened = stream.open(target, stream.appends() ? "a+b" : "r+b"); !opened)
        result.fault = ReplacementFault{ReplacementStep::reopen, opened.release_error()};
    return result;
}

}  // namespace vod
