/*
 * Plans failures of memory blocks and file operations, and keeps a log of file changes, as set up
 * by four environment variables. FaultInjection::configure hands each setting to the allocation
 * plan, the file plan or the record. The plans count the calls reported to them and answer whether
 * the present one is to fail; carrying out the failure or kill is up to the caller. The
 * file_record functions find their log through the `active` pointer, which an ActiveFaults object
 * sets for its lifetime, and do nothing when no log is open.
 */
#include "os/faults.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <iostream>

namespace vod {
namespace {

// Not owned: the FaultInjection must outlive the ActiveFaults object that put it here.
FaultInjection* active = nullptr;

// The whole text must be decimal digits. An empty text, a sign, a space, trailing letters or a
// number too large for unsigned long gives nothing.
std::optional<unsigned long> parse_count(std::string_view s) {
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The position of a name is the numeric value of its enumerator, both here and in op_names, so
// these lists must follow the order of their enums.
constexpr std::array<std::string_view, stream_kind_count> kind_names{
    "item", "hierarchy", "application", "picture", "report", "other"};
constexpr std::array<std::string_view, file_op_count> op_names{
    "open", "read", "write", "seek", "flush", "close", "rename", "remove"};

template <typename Enum, std::size_t N>
std::optional<Enum> by_name(const std::array<std::string_view, N>& names, std::string_view word) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == word) return static_cast<Enum>(i);
    return std::nullopt;
}

}  // namespace

// --- memory blocks -----------------------------------------------------------

bool AllocationPlan::fails(std::size_t size) {
    ++calls_;
    // With fail_at_ at 13, call 13 fails, and calls 14 onward fail as well when every_after_ is
    // set. A fail_at_ of 0 means that no count is armed.
    const bool counted =
        fail_at_ != 0 && (calls_ == fail_at_ || (every_after_ && calls_ > fail_at_));
    if (counted) {
        if (announce_ && !told_)
            std::cerr << "vod: VOD_FAIL_ALLOC: allocation " << calls_ << " of " << size
                      << " bytes fails" << (every_after_ ? ", and every later one" : "") << "\n";
        told_ = true;
        return true;
    }
    // Reached when the count did not already fail the call, so a block failed above is not counted
    // among those of this size.
    if (size_armed_ && size == fail_size_) {
        ++size_calls_;
        if (size_nth_ == 0 || size_calls_ == size_nth_) {
            if (announce_ && !told_)
                std::cerr << "vod: VOD_FAIL_ALLOC: a block of " << size << " bytes fails\n";
            told_ = true;
            return true;
        }
    }
    return false;
}

void AllocationPlan::fail_at(unsigned long n, bool every_after) {
    // The count starts from now: after 10 calls, an n of 3 picks call 13. Zero disarms it.
    fail_at_ = n == 0 ? 0 : calls_ + n;
    every_after_ = every_after;
}

void AllocationPlan::fail_of_size(std::size_t size, unsigned long nth) {
    size_armed_ = true;
    fail_size_ = size;
    size_nth_ = nth;
    // Starting from zero makes `nth` count the blocks of this size asked for after arming. An
    // `nth` of 0 fails each of them.
    size_calls_ = 0;
}

void AllocationPlan::clear() {
    // The call count and the announcement flags stay as they are, so a later fail_at still counts
    // on from the calls already made.
    fail_at_ = 0;
    every_after_ = false;
    size_armed_ = false;
}

bool AllocationPlan::configure(std::string_view setting) {
    if (setting.starts_with("size:")) {
        setting.remove_prefix(5);
        const std::size_t hash = setting.find('#');
        // "size:64#2" fails the second block of 64 bytes. Without a '#', find gives npos, substr
        // takes the whole rest as the size, and `nth` stays 0, for each block of that size.
        const auto size = parse_count(setting.substr(0, hash));
        std::optional<unsigned long> nth = 0;
        if (hash != std::string_view::npos) nth = parse_count(setting.substr(hash + 1));
        if (!size || !nth) return false;
        fail_of_size(*size, *nth);
        announce_ = true;
        return true;
    }
    // "5" fails the fifth call from now, "5+" the fifth and those after it.
    const bool every_after = setting.ends_with('+');
    if (every_after) setting.remove_suffix(1);
    const auto n = parse_count(setting);
    if (!n || *n == 0) return false;
    fail_at(*n, every_after);
    announce_ = true;
    return true;
}

// --- file operations ---------------------------------------------------------

std::string_view stream_kind_name(StreamKind kind) {
    return kind_names[static_cast<std::size_t>(kind)];
}

std::string_view file_op_name(FileOp op) {
    return op_names[static_cast<std::size_t>(op)];
}

FileFault FilePlan::next(StreamKind kind, FileOp op) {
    ++operations_;
    ++counts_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(op)];
    FileFault result = FileFault::none;
    // The loop goes through all the armed faults even after one has fired, because each keeps its
    // own count and must see each operation that matches it.
    for (Armed& a : armed_) {
        // An unset kind or operation in the filter matches any.
        if (a.filter.kind && *a.filter.kind != kind) continue;
        if (a.filter.op && *a.filter.op != op) continue;
        // The count passes n once, so a fault fires a single time. Operations that the filter
        // turned away are not counted.
        if (++a.seen != a.n) continue;
        // A kill outranks a failure planned for the same operation.
        if (result != FileFault::kill) result = a.what;
        if (!a.told) continue;
        std::cerr << "vod: "
                  << (a.what == FileFault::kill ? "VOD_KILL_AT: killed before " : "VOD_FAIL_FILE: ")
                  << stream_kind_name(kind) << " "
                  << (a.what == FileFault::short_write ? "short-write" : file_op_name(op)) << " "
                  << a.seen << (a.what == FileFault::kill ? "" : " fails") << std::endl;
    }
    return result;
}

void FilePlan::arm(FileFilter filter, unsigned long n, FileFault what) {
    // A short write makes sense for writes alone, so whatever operation the filter named is
    // replaced.
    if (what == FileFault::short_write) filter.op = FileOp::write;
    armed_.push_back(Armed{filter, n, 0, what});
}

bool FilePlan::configure(std::string_view setting, FileFault what) {
    FileFilter filter;
    FileFault action = what;
    // Each word before a colon narrows the filter, and what is left after the last colon is the
    // count. "item:write:3" gives the kind item, the operation write and the third match; a plain
    // "3" matches any operation on any stream.
    for (;;) {
        const std::size_t colon = setting.find(':');
        if (colon == std::string_view::npos) break;
        const std::string_view word = setting.substr(0, colon);
        setting.remove_prefix(colon + 1);
        // A kind must come before the operation, may be given once, and cannot be "other". A word
        // refused here falls through to the tests below and ends in false unless it also names an
        // operation.
        if (const auto kind = by_name<StreamKind>(kind_names, word);
            kind && *kind != StreamKind::other && !filter.kind && !filter.op) {
            filter.kind = kind;
        } else if (const auto op = by_name<FileOp>(op_names, word); op && !filter.op) {
            // "short-write" is missing from op_names, so it needs its own branch, and it is
            // accepted for failures but not for kills.
            filter.op = op;
        } else if (word == "short-write" && what == FileFault::fail && !filter.op) {
            filter.op = FileOp::write;
            action = FileFault::short_write;
        } else {
            return false;
        }
    }
    const auto n = parse_count(setting);
    if (!n || *n == 0) return false;
    arm(filter, *n, action);
    // arm() leaves `told` at its default; faults set up from a setting are the ones announced when
    // they fire.
    armed_.back().told = true;
    return true;
}

// --- the record of file changes ---------------------------------------------

FileRecord::~FileRecord() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileRecord::configure(const std::string& path) {
    // Configuring again closes the log in use, even if the new path then cannot be opened.
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

void FileRecord::line(const std::string& text) const {
    if (fd_ < 0) return;
    const std::string whole = text + "\n";
    // One write a line: with O_APPEND the line lands whole at the end.
    std::size_t done = 0;
    // A write may take part of the line or be interrupted by a signal, so the loop goes on from
    // what was written. On any other error the rest of the line is dropped without a report.
    while (done < whole.size()) {
        const ssize_t n = ::write(fd_, whole.data() + done, whole.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

namespace {

// Nothing is returned both when no faults are active and when they are but without an open log, so
// callers need a single test.
const FileRecord* recording() {
    const FaultInjection* faults = active_faults();
    return faults != nullptr && faults->record.active() ? &faults->record : nullptr;
}

// The inode number ties the lines about one open file together, even after a rename; "?" stands in
// when fstat fails.
std::string inode_of(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "?";
    return std::to_string(st.st_ino);
}

}  // namespace

bool file_record_active() {
    return recording() != nullptr;
}

void file_record_opened(int fd, const std::string& path, bool created) {
    if (const FileRecord* r = recording())
        r->line("open\t" + inode_of(fd) + "\t" + (created ? "created" : "existing") + "\t" + path);
}

void file_record_wrote(int fd, std::int64_t offset, const void* bytes, std::size_t count) {
    const FileRecord* r = recording();
    // Leaving here spares the hex text, twice the size of the data, when nothing is recorded.
    if (r == nullptr) return;
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        // The high half of the byte comes first: 0x3f becomes "3f".
        hex += digits[b[i] >> 4];
        hex += digits[b[i] & 15];
    }
    r->line("write\t" + inode_of(fd) + "\t" + std::to_string(offset) + "\t" + hex);
}

void file_record_truncated(int fd, std::int64_t length) {
    if (const FileRecord* r = recording())
        r->line("truncate\t" + inode_of(fd) + "\t" + std::to_string(length));
}

void file_record_synced(int fd) {
    if (const FileRecord* r = recording()) r->line("sync\t" + inode_of(fd));
}

void file_record_renamed(const std::string& from, const std::string& to) {
    if (const FileRecord* r = recording()) r->line("rename\t" + from + "\t" + to);
}

void file_record_removed(const std::string& path) {
    if (const FileRecord* r = recording()) r->line("unlink\t" + path);
}

void file_record_folder_synced(const std::string& folder) {
    if (const FileRecord* r = recording()) r->line("syncdir\t" + folder);
}

void file_record_wait() {
    if (const FileRecord* r = recording()) r->line("wait");
}

// --- the designer's faults ---------------------------------------------------

bool FaultInjection::configure(const std::function<std::optional<std::string>(const char*)>& lookup,
                               std::string& error) {
    bool good = true;
    // An unset or empty variable is skipped. A bad one adds a line to `error` and the reading goes
    // on, so one run reports all the settings that cannot be read.
    auto read = [&](const char* name, auto&& apply) {
        const std::optional<std::string> value = lookup(name);
        if (!value || value->empty()) return;
        if (!apply(*value)) {
            error +=
                std::string(error.empty() ? "" : "\n") + name + ": cannot read \"" + *value + "\"";
            good = false;
        }
    };
    read("VOD_FAIL_ALLOC", [&](const std::string& v) { return allocation.configure(v); });
    read("VOD_FAIL_FILE",
         [&](const std::string& v) { return files.configure(v, FileFault::fail); });
    // This goes into the same plan as VOD_FAIL_FILE, so both may be armed at once.
    read("VOD_KILL_AT", [&](const std::string& v) { return files.configure(v, FileFault::kill); });
    read("VOD_RECORD_FILES", [&](const std::string& v) { return record.configure(v); });
    return good;
}

FaultInjection* active_faults() {
    return active;
}

// The earlier pointer is kept and put back by the destructor, which lets these objects nest as
// long as they end in reverse order.
ActiveFaults::ActiveFaults(FaultInjection& faults) : previous_(active) {
    active = &faults;
}

ActiveFaults::~ActiveFaults() {
    active = previous_;
}

}  // namespace vod
