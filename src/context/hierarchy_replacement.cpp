#include "context/hierarchy_replacement.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "context/hierarchy_view.hpp"
#include "os/directory.hpp"
#include "os/file_creation.hpp"
#include "os/replace_file.hpp"

namespace vod {

namespace {

FileStatus read_whole_file(Stream& stream, std::vector<std::uint8_t>& bytes) {
    const FileExtent length = stream.length();
    if (length.status != FileStatus::ok) return length.status;
    FileStatus status = stream.seek(0, SeekFrom::start);
    if (status != FileStatus::ok) return status;
    bytes.resize(static_cast<std::size_t>(length.bytes));
    for (std::size_t at = 0; at < bytes.size(); at += hierarchy_block_size) {
        const std::size_t n = std::min(hierarchy_block_size, bytes.size() - at);
        status = stream.read(std::span<std::uint8_t>(bytes.data() + at, n));
        // The file cannot have become shorter under the designer; a read
        // that finds its end early is a read that failed.
        if (status == FileStatus::end_of_file) return FileStatus::read_error;
        if (status != FileStatus::ok) return status;
    }
    return FileStatus::ok;
}

// The new file, beside `target` under a name of its own (`name`), in
// blocks, pushed to the disk and closed; `hold` keeps it locked until it
// is renamed.
FileStatus write_new_file(const std::string& target, std::string& name,
                          std::span<const std::uint8_t> bytes, ReplacementHold& hold) {
    Stream out(StreamKind::hierarchy);
    FileStatus status = out.create_replacement(target, name, &hold);
    for (std::size_t at = 0; status == FileStatus::ok && at < bytes.size();
         at += hierarchy_block_size) {
        const std::size_t n = std::min(hierarchy_block_size, bytes.size() - at);
        status = out.write(bytes.subspan(at, n));
    }
    if (status == FileStatus::ok) status = out.sync();
    const FileStatus closed = out.close();
    if (status == FileStatus::ok && closed != FileStatus::ok) status = FileStatus::write_error;
    return status;
}

}  // namespace

TreeReplacement remove_from_hierarchy_file(Stream& stream, const std::string& file_name,
                                           std::string_view key, RemovalScope scope) {
    TreeReplacement result;
    if (classify_key(key) != KeyKind::node) return result;

    std::vector<std::uint8_t> bytes;
    result.status = read_whole_file(stream, bytes);
    if (result.status != FileStatus::ok) {
        result.failed = ReplacementStep::read;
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
    std::string beside;
    ReplacementHold hold;  // until the rename: see os/file_creation.hpp
    result.status = write_new_file(replaced, beside, bytes, hold);
    if (result.status != FileStatus::ok) {
        if (!beside.empty()) remove_file(beside);
        result.failed = ReplacementStep::write;
        return result;
    }
    if (replace_file(beside, replaced) == ReplaceStatus::rename_failed) {
        remove_file(beside);
        result.status = FileStatus::write_error;
        result.failed = ReplacementStep::replace;
        return result;
    }
    hold.release();
    result.tally = pass.tally;
    // In the mode it was in: add mode appends, the others write in place.
    result.status = stream.open(target, stream.appends() ? "a+b" : "r+b");
    if (result.status != FileStatus::ok) result.failed = ReplacementStep::reopen;
    return result;
}

}  // namespace vod
