// Streams through a channel of their own.
//
// A stream's file is reached through a channel (a descriptor, or bytes in
// memory), and every operation on the channel passes the fault plan first.
// The record files use the channel directly, one call a record, so that no
// buffer lies between a record and its file; the std::FILE* of a stream is
// made with fopencookie over the same channel, for the callers that read
// through stdio (the report reader); the picture loader reads the channel at
// offsets (read_at), straight into its block. The descriptor stays with the
// channel, which is how a write that failed part-way can be cut back off the
// file.

#include "os/streams.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "os/directory.hpp"
#include "os/file_arrival.hpp"
#include "os/file_creation.hpp"
#include "os/file_descriptor.hpp"
#include "os/system_calls.hpp"

namespace vod {

class StreamChannel {
public:
    explicit StreamChannel(StreamKind kind) : kind_(kind) {}
    virtual ~StreamChannel() = default;

    StreamKind kind() const { return kind_; }

    virtual ssize_t read(char* to, std::size_t count) = 0;
    // Reads at `offset` without moving the channel's position.
    virtual ssize_t read_at(char* to, std::size_t count, std::int64_t offset) = 0;
    virtual int seek(off64_t* offset, int whence) = 0;
    // The operations below pass the fault plan themselves (a descriptor's
    // through os/system_calls.hpp); read and seek are planned by the stream.
    virtual ssize_t write(const char* from, std::size_t count) = 0;
    virtual int close() = 0;  // once, the channel given back whatever the plan says
    virtual bool truncate(std::int64_t length) = 0;
    virtual bool sync() = 0;

private:
    StreamKind kind_;
};

namespace {

// --- a descriptor ------------------------------------------------------------

class DescriptorChannel final : public StreamChannel {
public:
    DescriptorChannel(StreamKind kind, FileDescriptor fd)
        : StreamChannel(kind), fd_(std::move(fd)) {}

    ssize_t read(char* to, std::size_t count) override {
        for (;;) {
            const ssize_t n = ::read(fd_.get(), to, count);
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    ssize_t read_at(char* to, std::size_t count, std::int64_t offset) override {
        for (;;) {
            const ssize_t n = ::pread64(fd_.get(), to, count, static_cast<off64_t>(offset));
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    // All of the bytes, as stdio does for its own files: a full disk that
    // takes part of them gives that count, and stdio marks the error.
    ssize_t write(const char* from, std::size_t count) override {
        const WriteOutcome done = write_all(
            fd_.get(), std::span(reinterpret_cast<const std::uint8_t*>(from), count), kind());
        if (done.complete) return static_cast<ssize_t>(count);
        return done.written > 0 ? static_cast<ssize_t>(done.written) : -1;
    }

    int seek(off64_t* offset, int whence) override {
        const off64_t at = ::lseek64(fd_.get(), *offset, whence);
        if (at < 0) return -1;
        *offset = at;
        return 0;
    }

    int close() override { return close_file(std::move(fd_), kind()) ? 0 : -1; }

    bool truncate(std::int64_t length) override { return truncate_file(fd_.get(), length); }

    bool sync() override { return sync_file(fd_.get(), kind()); }

private:
    FileDescriptor fd_;
};

// --- bytes in memory ---------------------------------------------------------

class MemoryChannel final : public StreamChannel {
public:
    MemoryChannel(StreamKind kind, std::vector<std::uint8_t>& bytes, bool readable, bool writable,
                  bool appending)
        : StreamChannel(kind),
          bytes_(bytes),
          readable_(readable),
          writable_(writable),
          appending_(appending) {}

    // As a descriptor of the same mode: no reading in a write-only mode,
    // no writing in a read-only one.
    ssize_t read(char* to, std::size_t count) override {
        if (!readable_) {
            errno = EBADF;
            return -1;
        }
        if (at_ >= bytes_.size()) return 0;
        const std::size_t n = std::min(count, bytes_.size() - at_);
        std::memcpy(to, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t read_at(char* to, std::size_t count, std::int64_t offset) override {
        if (!readable_ || offset < 0) {
            errno = !readable_ ? EBADF : EINVAL;
            return -1;
        }
        const auto from = static_cast<std::uint64_t>(offset);
        if (from >= bytes_.size()) return 0;
        const std::size_t n = std::min<std::size_t>(count, bytes_.size() - from);
        std::memcpy(to, bytes_.data() + from, n);
        return static_cast<ssize_t>(n);
    }

    // Planned as a descriptor's write is (os/system_calls.hpp).
    ssize_t write(const char* from, std::size_t count) override {
        switch (planned_fault(kind(), FileOp::write)) {
            case FileFault::none:
                return put(from, count);
            case FileFault::short_write: {
                const ssize_t half = put(from, count / 2);
                errno = ENOSPC;
                return half < 0 ? -1 : half;
            }
            default:
                errno = ENOSPC;
                return -1;
        }
    }

    int seek(off64_t* offset, int whence) override {
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(at_)
                                                  : static_cast<off64_t>(bytes_.size());
        // A position past 2^40 would only ask for memory no test has.
        constexpr off64_t limit = off64_t{1} << 40;
        if (*offset > limit || *offset < -limit || base + *offset < 0 || base + *offset > limit) {
            errno = EINVAL;
            return -1;
        }
        at_ = static_cast<std::size_t>(base + *offset);
        *offset = static_cast<off64_t>(at_);
        return 0;
    }

    int close() override {
        if (planned_fault(kind(), FileOp::close) == FileFault::none) return 0;
        errno = EIO;
        return -1;
    }

    bool sync() override { return planned_fault(kind(), FileOp::flush) == FileFault::none; }

    bool truncate(std::int64_t length) override {
        if (length < 0) return false;
        bytes_.resize(static_cast<std::size_t>(length));
        return true;
    }

private:
    ssize_t put(const char* from, std::size_t count) {
        if (!writable_) {
            errno = EBADF;
            return -1;
        }
        if (appending_) at_ = bytes_.size();
        if (bytes_.size() < at_ + count) bytes_.resize(at_ + count);
        std::memcpy(bytes_.data() + at_, from, count);
        at_ += count;
        return static_cast<ssize_t>(count);
    }

    std::vector<std::uint8_t>& bytes_;
    bool readable_;
    bool writable_;
    bool appending_;
    std::size_t at_ = 0;
};

// --- the operations, through the fault plan ---------------------------------

ssize_t planned_read(StreamChannel& channel, char* to, std::size_t count) {
    if (planned_fault(channel.kind(), FileOp::read) != FileFault::none) {
        errno = EIO;
        return -1;
    }
    return channel.read(to, count);
}

ssize_t planned_read_at(StreamChannel& channel, char* to, std::size_t count, std::int64_t offset) {
    if (planned_fault(channel.kind(), FileOp::read) != FileFault::none) {
        errno = EIO;
        return -1;
    }
    return channel.read_at(to, count, offset);
}

int planned_seek(StreamChannel& channel, off64_t* offset, int whence) {
    if (planned_fault(channel.kind(), FileOp::seek) != FileFault::none) {
        errno = EIO;
        return -1;
    }
    return channel.seek(offset, whence);
}

// --- stdio over the channel ----------------------------------------------------

ssize_t cookie_read(void* cookie, char* to, std::size_t count) {
    return planned_read(*static_cast<StreamChannel*>(cookie), to, count);
}

// stdio marks the error when fewer bytes than asked were written.
ssize_t cookie_write(void* cookie, const char* from, std::size_t count) {
    return static_cast<StreamChannel*>(cookie)->write(from, count);
}

int cookie_seek(void* cookie, off64_t* offset, int whence) {
    return planned_seek(*static_cast<StreamChannel*>(cookie), offset, whence);
}

// The stream closes the channel itself, after stdio has let go of it.
int cookie_close(void*) {
    return 0;
}

struct OpenMode {
    bool valid = false;
    bool read = false;
    bool write = false;
    bool create = false;
    bool truncate = false;
    bool append = false;
};

OpenMode open_mode(const char* mode) {
    OpenMode m;
    if (mode == nullptr) return m;
    const bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
        case 'r':
            m.read = true;
            m.write = plus;
            break;
        case 'w':
            m.write = m.create = m.truncate = true;
            m.read = plus;
            break;
        case 'a':
            m.write = m.create = m.append = true;
            m.read = plus;
            break;
        default:
            return m;
    }
    m.valid = true;
    return m;
}

int open_flags(const OpenMode& m) {
    int flags = m.read && m.write ? O_RDWR : m.write ? O_WRONLY : O_RDONLY;
    if (m.create) flags |= O_CREAT;
    if (m.truncate) flags |= O_TRUNC;
    if (m.append) flags |= O_APPEND;
    return flags;
}

// The mode stdio is told: the channel itself appends and truncates.
const char* cookie_mode(const OpenMode& m) {
    return m.read && m.write ? "r+" : m.write ? "w" : "r";
}

}  // namespace

Stream::Stream(StreamKind kind) : kind_(kind) {}

Stream::~Stream() {
    // Nobody is left to tell; a caller that must know closes first.
    (void)close();
}

FileResult<void> Stream::attach(std::unique_ptr<StreamChannel> channel, const char* mode) {
    const OpenMode m = open_mode(mode);
    const cookie_io_functions_t functions{cookie_read, cookie_write, cookie_seek, cookie_close};
    file_ = ::fopencookie(channel.get(), cookie_mode(m), functions);
    if (file_ == nullptr) {
        (void)channel->close();  // nothing was done through it
        return Failure{FileError::access_error};
    }
    channel_ = std::move(channel);
    appends_ = m.append;
    return {};
}

FileResult<void> Stream::open(const std::string& name, const char* mode) {
    // The file open before is given up; a caller that must know how its
    // close went closes it first.
    (void)close();
    const OpenMode m = open_mode(mode);
    if (!m.valid || planned_fault(kind_, FileOp::open) != FileFault::none)
        return Failure{FileError::access_error};
    // Without O_NONBLOCK, opening a FIFO waits for its other end. A file
    // that is missing is created exclusively, and a dangling link in its
    // place is refused (os/file_creation.hpp).
    const int flags = open_flags(m) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    struct stat st {};
    std::string actual = name;
    bool created = false;
    if (!m.create) wait_for_arrival(name);
    // A mode that creates nothing takes the name as given when it is a
    // regular file (the case-blind search would find it first anyway),
    // without looking the name up twice.
    FileDescriptor fd{m.create ? -1 : ::open(name.c_str(), flags)};
    if (fd.valid() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.reset();
    if (!fd.valid()) {
        // Writing to the existing file of another case keeps an application
        // copied from a DOS disk in one file instead of two.
        actual = existing_name_or(name);
        fd = FileDescriptor{m.create ? open_or_create(actual, flags & ~O_CREAT, created)
                                     : ::open(actual.c_str(), flags)};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return Failure{FileError::access_error};
        if (!S_ISREG(st.st_mode)) return Failure{FileError::not_regular};
    }
    // Blocking again: of the flags F_SETFL sets, only O_APPEND was asked.
    if (::fcntl(fd.get(), F_SETFL, open_flags(m) & O_APPEND) != 0)
        return Failure{FileError::access_error};
    if (m.write) {
        file_record_opened(fd.get(), actual, created);
        if (m.truncate && !created) file_record_truncated(fd.get(), 0);
    }
    return attach(std::make_unique<DescriptorChannel>(kind_, std::move(fd)), mode);
}

FileResult<void> Stream::open_memory(std::vector<std::uint8_t>& bytes, const char* mode) {
    // As in open.
    (void)close();
    const OpenMode m = open_mode(mode);
    if (!m.valid || planned_fault(kind_, FileOp::open) != FileFault::none)
        return Failure{FileError::access_error};
    if (m.truncate) bytes.clear();
    return attach(std::make_unique<MemoryChannel>(kind_, bytes, m.read, m.write, m.append), mode);
}

FileResult<void> Stream::close() {
    if (file_ == nullptr) return Failure{FileError::not_open};
    // What a caller left in stdio's buffer goes to the file first.
    const bool flushed = std::fclose(file_) == 0;
    file_ = nullptr;
    appends_ = false;
    unsynced_ = false;
    const bool closed = channel_->close() == 0;
    channel_.reset();
    if (!flushed || !closed) return Failure{FileError::access_error};
    return {};
}

FileResult<void> Stream::read(std::span<std::uint8_t> bytes) {
    if (file_ == nullptr) return Failure{FileError::not_open};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = planned_read(*channel_, reinterpret_cast<char*>(bytes.data()) + got,
                                       bytes.size() - got);
        if (n < 0) return Failure{FileError::read_error};
        if (n == 0) return Failure{FileError::end_of_file};
        got += static_cast<std::size_t>(n);
    }
    return {};
}

FileResult<void> Stream::read_at(std::int64_t offset, std::span<std::uint8_t> to,
                                 std::size_t& got) {
    got = 0;
    if (file_ == nullptr) return Failure{FileError::not_open};
    if (offset < 0) return Failure{FileError::read_error};
    // A read may bring fewer bytes than asked (a signal); the rest is asked
    // for until the end of the file or an error.
    while (got < to.size()) {
        const ssize_t n = planned_read_at(*channel_, reinterpret_cast<char*>(to.data()) + got,
                                          to.size() - got, offset + static_cast<std::int64_t>(got));
        if (n < 0) return Failure{FileError::read_error};
        if (n == 0) return Failure{FileError::end_of_file};
        got += static_cast<std::size_t>(n);
    }
    return {};
}

FileResult<void> Stream::write(std::span<const std::uint8_t> bytes) {
    if (file_ == nullptr) return Failure{FileError::not_open};
    if (bytes.empty()) return {};
    unsynced_ = true;
    const ssize_t n = channel_->write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (n != static_cast<ssize_t>(bytes.size())) return Failure{FileError::write_error};
    return {};
}

FileResult<void> Stream::seek(std::int64_t offset, SeekFrom from) {
    if (file_ == nullptr) return Failure{FileError::not_open};
    const int whence = from == SeekFrom::start     ? SEEK_SET
                       : from == SeekFrom::current ? SEEK_CUR
                                                   : SEEK_END;
    off64_t at = offset;
    if (planned_seek(*channel_, &at, whence) != 0) return Failure{FileError::access_error};
    return {};
}

FileResult<std::int64_t> Stream::position() {
    if (file_ == nullptr) return Failure{FileError::not_open};
    off64_t at = 0;
    if (planned_seek(*channel_, &at, SEEK_CUR) != 0) return Failure{FileError::access_error};
    return static_cast<std::int64_t>(at);
}

FileResult<std::int64_t> Stream::length() {
    if (file_ == nullptr) return Failure{FileError::not_open};
    off64_t at = 0;
    if (planned_seek(*channel_, &at, SEEK_END) != 0) return Failure{FileError::access_error};
    return static_cast<std::int64_t>(at);
}

FileResult<void> Stream::flush() {
    if (file_ == nullptr) return Failure{FileError::not_open};
    if (planned_fault(kind_, FileOp::flush) != FileFault::none)
        return Failure{FileError::write_error};
    if (std::fflush(file_) == 0) return {};
    std::clearerr(file_);
    return Failure{FileError::write_error};
}

FileResult<void> Stream::push() {
    if (file_ == nullptr) return Failure{FileError::not_open};
    if (std::fflush(file_) != 0) {
        std::clearerr(file_);
        return Failure{FileError::write_error};
    }
    // The flush of the fault plans.
    if (!channel_->sync()) return Failure{FileError::write_error};
    unsynced_ = false;
    return {};
}

FileResult<void> Stream::sync() {
    return push();
}

FileResult<void> Stream::sync_data() {
    if (file_ == nullptr) return Failure{FileError::not_open};
    if (unsynced_) return push();
    return {};
}

FileResult<void> Stream::truncate(std::int64_t length) {
    if (file_ == nullptr) return Failure{FileError::not_open};
    unsynced_ = true;
    if (!channel_->truncate(length)) return Failure{FileError::write_error};
    return {};
}

}  // namespace vod
