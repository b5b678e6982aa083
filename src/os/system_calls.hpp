#pragma once
// The one door through which the programs change files. Every call here
// passes the file plan of the active fault injection first (os/faults.hpp:
// it may fail, write only half its bytes, or kill the program before the
// call), then makes the system call, retried on EINTR, and tells the
// record of file changes (VOD_RECORD_FILES) what it did. A test swaps
// nothing but the plan: the calls themselves are the real ones, so that
// what the program believes it did and what the system did never differ.
//
// Each call names the kind of file it is made on (the plan counts the
// operations of each kind apart) and answers a named result; errno is left
// as the failing call set it (EIO for a planned failure, ENOSPC for a
// planned write).
//
// Syncing: file data is pushed with fdatasync. It writes the data and the
// metadata needed to read the data back (the size among them), leaving
// only the times, which nothing here relies on; a new file's entry in its
// folder is pushed by sync_folder, which is fsync on the folder, as a
// folder has no data apart from its entries.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "os/faults.hpp"
#include "os/file_descriptor.hpp"

namespace vod {

// What the plan does to the next operation of `kind`; a planned kill
// happens here. For the operations that have no call of their own here
// (a stream's reads and seeks, bytes in memory).
[[nodiscard]] FileFault planned_fault(StreamKind kind, FileOp op);

// Creates `path` exclusively (O_CREAT | O_EXCL | O_NOFOLLOW), open for
// reading and writing, with permission bits `mode` less the umask. An
// open of the plan. Invalid with errno on failure (EEXIST: the name is
// taken, by a file or a link).
[[nodiscard]] FileDescriptor create_exclusive(const std::string& path, unsigned mode,
                                              StreamKind kind);

struct [[nodiscard]] WriteOutcome {
    bool complete = false;  // every byte was written
    std::size_t written = 0;
};
// Writes all of `bytes` at the descriptor's position (at the end of the
// file for O_APPEND). One write of the plan, however many calls it takes.
WriteOutcome write_all(int fd, std::span<const std::uint8_t> bytes, StreamKind kind);

// Pushes the file's data to the disk (fdatasync: see above). A flush of the
// plan.
[[nodiscard]] bool sync_file(int fd, StreamKind kind);

// Pushes a folder's entries to the disk (fsync on the folder, "" or "."
// for the current one). A flush of the plan.
[[nodiscard]] bool sync_folder(const std::string& folder, StreamKind kind);

// rename(2). A rename of the plan.
[[nodiscard]] bool rename_file(const std::string& from, const std::string& to, StreamKind kind);

// unlink(2). A remove of the plan; errno ENOENT when nothing was there.
[[nodiscard]] bool remove_file(const std::string& path, StreamKind kind);

// mkdir(2) with permission bits `mode` less the umask. An open of the
// plan; errno EEXIST when the name is taken.
[[nodiscard]] bool make_folder(const std::string& path, unsigned mode, StreamKind kind);

// rmdir(2) of an empty folder. A remove of the plan.
[[nodiscard]] bool remove_folder(const std::string& path, StreamKind kind);

// Swaps two names that both exist (renameat2 with RENAME_EXCHANGE), so
// that neither is ever missing. A rename of the plan; errno EINVAL when
// the file system cannot swap.
[[nodiscard]] bool exchange_names(const std::string& a, const std::string& b, StreamKind kind);

// Cuts the file to `length` bytes. Not an operation of the plan: it is
// how a failed write is taken back.
[[nodiscard]] bool truncate_file(int fd, std::int64_t length);

// Closes the descriptor, whatever the plan says (a planned failure is
// answered after the descriptor is given back). A close of the plan.
[[nodiscard]] bool close_file(FileDescriptor fd, StreamKind kind);

}  // namespace vod
