#pragma once
// A stream on one of the application's files, a picture or a report,
// opened in exactly the mode a screen names ("a+b", "r+b", "rb", "wb"), with
// the operations the record files make on it, each answering a FileResult,
// and a std::FILE* on the same file for the callers that read through stdio.
// A stream is used through its operations or through its std::FILE*, not
// both: the operations go to the file directly, past stdio's buffer. A
// stream only read may be read with read_at beside either: it leaves the
// position alone.
//
// Only regular files are opened. The file is opened without waiting (a FIFO
// or a device would otherwise hold the designer in open() for good) and the
// opened descriptor is looked at, not the name, so that nothing can be put
// in its place in between; anything else is refused as not_regular.
//
// Every operation of a stream passes the file plan of the active fault
// injection (os/faults.hpp), whether it comes through these methods or
// through the std::FILE* (each read, write and seek stdio makes counts):
// open, read, write, seek, flush and close count as operations of the
// stream's kind. A record read or written is one read or one write, in the
// file before the call returns. A file's writes, syncs and close go through
// os/system_calls.hpp.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "os/faults.hpp"
#include "os/file_result.hpp"

namespace vod {

enum class SeekFrom : std::uint8_t { start, current, end };

class StreamChannel;

class Stream {
public:
    explicit Stream(StreamKind kind = StreamKind::other);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Closes what is open, then opens `name` in `mode`: ok, access_error
    // (it cannot be opened) or not_regular. The name is matched to an
    // existing file whatever the case of its letters (see os/directory.hpp),
    // so a file copied from a DOS disk is found and no second file is
    // created beside it.
    FileResult<void> open(const std::string& name, const char* mode);
    // The same on bytes in memory instead of a file, for tests and fuzzing:
    // reads, writes, positioning and truncation work on `bytes`, which must
    // outlive the stream. Counts as an open.
    FileResult<void> open_memory(std::vector<std::uint8_t>& bytes, const char* mode);
    // ok when a stream was open and closed without error, access_error when
    // closing failed, not_open when there was none.
    FileResult<void> close();

    bool is_open() const { return file_ != nullptr; }
    // The stream for stdio's functions.
    std::FILE* get() const { return file_; }
    StreamKind kind() const { return kind_; }
    // True in an "a" mode, where every write lands at the end of the file.
    bool appends() const { return appends_; }

    // Reads bytes.size() bytes at the stream's position: ok when all came,
    // end_of_file when fewer came without an error, read_error otherwise.
    // The stream's indicators are cleared afterwards, so that an error is
    // reported once and does not turn a later end of file into another.
    FileResult<void> read(std::span<std::uint8_t> bytes);
    // Writes all of `bytes` at the stream's position (at the end in an "a"
    // mode): ok or write_error.
    FileResult<void> write(std::span<const std::uint8_t> bytes);
    // Reads up to to.size() bytes from `offset` of the file, without moving
    // the stream's position and past stdio's buffer, straight into `to`;
    // `got` says how many came. ok when all came, end_of_file when fewer
    // came without an error, read_error otherwise (`got` then counts those
    // that came before). Each read of the file counts as a read of the fault
    // plans, as through read().
    FileResult<void> read_at(std::int64_t offset, std::span<std::uint8_t> to, std::size_t& got);
    FileResult<void> seek(std::int64_t offset, SeekFrom from);  // ok or access_error
    FileResult<std::int64_t> position();                        // access_error on failure
    // The file's length; leaves the stream positioned at its end.
    FileResult<std::int64_t> length();
    FileResult<void> flush();  // ok or write_error
    // Pushes what the file holds to the disk (sync_file of
    // os/system_calls.hpp: fdatasync, which covers the file's size), so
    // that it outlasts a crash of the machine: ok or write_error. Counts as
    // a flush of the fault plans.
    FileResult<void> sync();
    // The same, only when the stream has written or cut the file since it
    // was opened or last pushed: what a save calls once, after its records,
    // before the screen confirms it. Writes made through the std::FILE* are
    // not seen here.
    FileResult<void> sync_data();
    // Cuts the file (or the bytes in memory) to `length` bytes: how a write
    // that failed part-way is taken back. ok or write_error. Not counted as
    // an operation of the fault plans.
    FileResult<void> truncate(std::int64_t length);

private:
    FileResult<void> attach(std::unique_ptr<StreamChannel> channel, const char* mode);
    FileResult<void> push();

    StreamKind kind_;
    bool appends_ = false;
    std::unique_ptr<StreamChannel> channel_;
    std::FILE* file_ = nullptr;
    bool unsynced_ = false;
};

}  // namespace vod
