#pragma once
// Faults a test plants in a run of the designer, so that every path that
// handles a failing machine can be reached: the N-th memory block that is
// refused, the N-th file operation that fails (or writes only part of its
// bytes), the N-th file operation before which the designer is killed.
//
// The plans live in one FaultInjection object that the designer owns (its
// screen layer holds it). The object is made the active one for as long as
// an ActiveFaults guard lives; the block allocator and the streams of this
// layer consult the active object, and with none active nothing fails.
//
// Settings (read once at start-up):
//   VOD_FAIL_ALLOC  "N" the N-th block fails, "N+" that one and every later
//                   one, "size:B" every block of B bytes, "size:B#K" the
//                   K-th of them
//   VOD_FAIL_FILE   "[KIND:][OP:]N" the N-th file operation that matches
//                   fails; KIND is item, hierarchy, application, picture
//                   or report (the stream's file), OP is open, read, write,
//                   short-write (a write that completes only the first half
//                   of its bytes), seek, flush, close, rename or remove; without them every
//                   operation of every stream counts
//   VOD_KILL_AT     "[KIND:][OP:]N" the designer kills itself with SIGKILL
//                   just before the N-th matching file operation
//   VOD_RECORD_FILES  a file name: every change made to a file (creation,
//                   write with its offset and bytes, truncation, sync,
//                   rename, removal, sync of a folder; os/system_calls.hpp
//                   and the streams' opens tell it) and every wait for
//                   input is appended to that file, one line each (see
//                   FileRecord). The power-cut test takes only the waits
//                   from it: what reached the disk it learns from the
//                   system calls themselves
// Each fault of a setting that strikes says so on the standard error stream
// ("vod: VOD_FAIL_FILE: item write 3 fails"), so that a test can tell a
// run that met its fault from one that ended before it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vod {

// --- memory blocks -----------------------------------------------------------

class AllocationPlan {
public:
    // Counts one allocation of `size` bytes and says whether it must fail.
    bool fails(std::size_t size);

    // Makes the n-th call from now (1 = the next one) fail; 0 switches it
    // off. With `every_after` set, that call and all later ones fail.
    void fail_at(unsigned long n, bool every_after = false);
    // Makes allocations of exactly `size` bytes fail: the nth of them, or
    // every one when nth is 0.
    void fail_of_size(std::size_t size, unsigned long nth = 0);
    void clear();
    unsigned long calls() const { return calls_; }

    // Reads a VOD_FAIL_ALLOC value; false (nothing armed) when it is not one.
    bool configure(std::string_view setting);

private:
    unsigned long calls_ = 0;
    unsigned long fail_at_ = 0;  // absolute call number, 0 = never
    bool every_after_ = false;
    bool size_armed_ = false;
    std::size_t fail_size_ = 0;
    unsigned long size_nth_ = 0;  // 0 = every one
    unsigned long size_calls_ = 0;
    bool announce_ = false;  // armed by a setting: it says when it strikes
    bool told_ = false;
};

// --- file operations ---------------------------------------------------------

// The file a stream is on, as the fault settings name it.
enum class StreamKind : std::uint8_t { item, hierarchy, application, picture, report, other };

// rename and remove: a file given another name, or taken out of its folder
// (the steps of a change of several files together).
enum class FileOp : std::uint8_t { open, read, write, seek, flush, close, rename, remove };

inline constexpr std::size_t stream_kind_count = static_cast<std::size_t>(StreamKind::other) + 1;
inline constexpr std::size_t file_op_count = static_cast<std::size_t>(FileOp::remove) + 1;

// What happens to one file operation.
enum class FileFault : std::uint8_t {
    none,         // it goes ahead
    fail,         // it fails and does nothing
    short_write,  // a write that writes the first half of its bytes, then fails
    kill,         // the designer is killed before it
};

// Which operations a planned fault counts.
struct FileFilter {
    std::optional<StreamKind> kind;  // none: every stream
    std::optional<FileOp> op;        // none: every operation
};

class FilePlan {
public:
    // Counts one operation on a stream of `kind` and says what happens to
    // it. Every armed fault counts the operations that match its filter.
    FileFault next(StreamKind kind, FileOp op);

    // Arms a fault for the n-th operation from now that matches `filter`
    // (n >= 1). A short write matches writes only.
    void arm(FileFilter filter, unsigned long n, FileFault what);
    void clear() { armed_.clear(); }
    unsigned long operations() const { return operations_; }
    // The operations of one kind counted so far: what a bench checks its
    // calls against the program's own path with.
    unsigned long operations(StreamKind kind, FileOp op) const {
        return counts_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(op)];
    }

    // Reads a VOD_FAIL_FILE value (`what` fail) or a VOD_KILL_AT value
    // (`what` kill); false, with nothing armed, when it is not one.
    bool configure(std::string_view setting, FileFault what);

private:
    struct Armed {
        FileFilter filter;
        unsigned long n = 0;
        unsigned long seen = 0;
        FileFault what = FileFault::none;
        bool told = false;  // says so when it strikes (armed by a setting)
    };
    std::vector<Armed> armed_;
    unsigned long operations_ = 0;
    std::array<std::array<unsigned long, file_op_count>, stream_kind_count>
        counts_{};  // [kind][op]
};

std::string_view stream_kind_name(StreamKind kind);
std::string_view file_op_name(FileOp op);

// --- the record of file changes ---------------------------------------------

// One line for each change, fields separated by tabs, a file named by its
// inode number (it keeps that through renames):
//   open INO created|existing PATH     truncate INO LENGTH
//   write INO OFFSET HEXBYTES          sync INO
//   rename FROM TO                     unlink PATH
//   syncdir PATH                       wait
// Lines are appended with O_APPEND, so that a program that replaces itself
// (exec) with the same setting goes on in the same record.
class FileRecord {
public:
    FileRecord() = default;
    ~FileRecord();
    FileRecord(const FileRecord&) = delete;
    FileRecord& operator=(const FileRecord&) = delete;

    // Starts recording into `path`; false when it cannot be opened.
    bool configure(const std::string& path);
    bool active() const { return fd_ >= 0; }
    void line(const std::string& text) const;

private:
    int fd_ = -1;
};

// What the streams and file helpers report; nothing happens unless the
// active fault injection records.
bool file_record_active();
void file_record_opened(int fd, const std::string& path, bool created);
void file_record_wrote(int fd, std::int64_t offset, const void* bytes, std::size_t count);
void file_record_truncated(int fd, std::int64_t length);
void file_record_synced(int fd);
void file_record_renamed(const std::string& from, const std::string& to);
void file_record_removed(const std::string& path);
void file_record_folder_synced(const std::string& folder);
void file_record_wait();

// --- the designer's faults ---------------------------------------------------

struct FaultInjection {
    AllocationPlan allocation;
    FilePlan files;
    FileRecord record;

    // Arms the plans from VOD_FAIL_ALLOC, VOD_FAIL_FILE and VOD_KILL_AT (and
    // the record from VOD_RECORD_FILES), as
    // `lookup` gives them. A value that cannot be read is named in `error`
    // and false is returned.
    bool configure(const std::function<std::optional<std::string>(const char*)>& lookup,
                   std::string& error);
};

// The FaultInjection made active by the innermost live ActiveFaults, or
// null.
FaultInjection* active_faults();

class ActiveFaults {
public:
    explicit ActiveFaults(FaultInjection& faults);
    ~ActiveFaults();
    ActiveFaults(const ActiveFaults&) = delete;
    ActiveFaults& operator=(const ActiveFaults&) = delete;

private:
    FaultInjection* previous_ = nullptr;
};

}  // namespace vod
