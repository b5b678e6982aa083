#pragma once
// Files read and written whole, for the command-line tools. A read takes
// only a regular file (never a device, a pipe or a folder, which could block
// or make no sense as records). A write never leaves a file half written: the
// bytes go to a new file beside the target, which then takes the target's
// name in one rename, and the file and its folder are pushed to the disk. A
// target that is a symbolic link to a regular file is written through: the
// link's target is replaced, the link stays (os/file_creation.hpp). A
// target that exists and is not a regular file (a folder, a device, a
// pipe, a dangling link) is refused and left alone.

#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vod {

enum class [[nodiscard]] ReadStatus{read, missing, not_regular, cannot_read};
struct [[nodiscard]] WholeFile {
    ReadStatus status = ReadStatus::missing;
    std::vector<std::uint8_t> bytes;
};
WholeFile read_whole_file(const std::string& path);
// The same, telling in `opened` (when read) what the file read was, as the
// open descriptor saw it: its device, inode, size and times.
WholeFile read_whole_file(const std::string& path, struct stat& opened);

enum class [[nodiscard]] WriteStatus{
    written,
    not_regular,     // the target exists and is not a regular file
    cannot_create,   // no file can be made beside it
    cannot_write,    // writing or flushing the new file failed
    cannot_replace,  // the new file could not take the target's name
};
// A file written as a program or a launcher: executable by whoever may read
// it (its permission bits as a plain write would give them, each read bit
// with its execute bit beside it).
enum class WrittenAs { data, executable };
WriteStatus write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes,
                             WrittenAs as = WrittenAs::data);

// Whether write_whole_file may replace `path`: it is missing, a regular
// file or a link to one (not a folder, a device, a pipe or a dangling link).
bool replaceable_path(const std::string& path);

// What the status means, for a message after the file's name.
const char* read_status_text(ReadStatus status);
const char* write_status_text(WriteStatus status);

}  // namespace vod
