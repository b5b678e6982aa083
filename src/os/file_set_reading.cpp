#include "os/file_set_reading.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace vod {
namespace {

constexpr int attempts = 25;
constexpr std::size_t record_limit = 65536;

struct Identity {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long changed_ns = 0;
    bool operator==(const Identity&) const = default;
};

Identity identity_in(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

Identity identity_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return identity_in(st);
}

// A file read whole (os/whole_file.hpp), and the identity of what was read:
// taken from the open file, so that a rename between looking and opening
// cannot slip in.
WholeFile read_identified(const std::string& path, Identity& identity) {
    struct stat opened {};
    WholeFile file = read_whole_file(path, opened);
    identity = file.status == ReadStatus::read ? identity_in(opened) : Identity{};
    return file;
}

std::optional<std::string> read_record_text(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() > record_limit) {
            ::close(fd);
            if (n < 0 || text.size() > record_limit) return std::nullopt;
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Where a file's version is read from, and what it was when read.
struct Source {
    std::string path;      // the temporary, or the file's own name
    std::string own_path;  // the file's own name
    bool removed = false;  // the record removes the file
    Identity read_as;
};

const FileSetStep* step_for(const std::vector<FileSetStep>& steps, const std::string& name) {
    for (const FileSetStep& s : steps)
        if (same_file_name(s.target, name)) return &s;
    return nullptr;
}

// Whether what was read of `source` is still what its names hold.
bool unchanged(const Source& source) {
    if (source.removed) return true;
    const Identity now = identity_of(source.path);
    if (now == source.read_as) return true;
    // The temporary read has since been renamed over its file.
    return !now.present && source.path != source.own_path && source.read_as.present &&
           identity_of(source.own_path) == source.read_as;
}

}  // namespace

FileSetReading read_file_set(const std::string& folder, const std::string& record,
                             std::span<const std::string> names, const FileSetTargets& targets) {
    FileSetReading reading;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        reading = FileSetReading{};
        const std::optional<std::string> record_name = find_folder_entry(folder, record);
        const std::string record_path = folder + record_name.value_or(record);
        const Identity record_before = identity_of(record_path);
        std::vector<FileSetStep> steps;
        if (record_before.present) {
            const std::optional<std::string> text = read_record_text(record_path);
            const auto parsed = text ? parse_file_set_record(folder, *text, targets) : std::nullopt;
            reading.change = parsed ? LeftChange::pending : LeftChange::damaged;
            if (parsed) steps = *parsed;
        }
        std::vector<Source> sources;
        for (const std::string& name : names) {
            Source source;
            source.own_path = folder + name;
            source.path = source.own_path;
            if (const FileSetStep* step = step_for(steps, name)) {
                if (!step->rename) {
                    source.removed = true;
                } else {
                    const FileSetPlace place = file_set_place(folder, name);
                    const std::string temporary = place.folder + step->temporary;
                    if (identity_of(temporary).present) source.path = temporary;
                }
            }
            if (source.removed) {
                reading.files.push_back(WholeFile{ReadStatus::missing, {}});
            } else {
                WholeFile file = read_identified(source.path, source.read_as);
                // A temporary renamed away since it was looked at: its file
                // now holds it.
                if (file.status == ReadStatus::missing && source.path != source.own_path) {
                    source.path = source.own_path;
                    file = read_identified(source.path, source.read_as);
                }
                reading.files.push_back(std::move(file));
            }
            sources.push_back(std::move(source));
        }
        const std::optional<std::string> record_now = find_folder_entry(folder, record);
        bool settled = record_now == record_name && identity_of(record_path) == record_before;
        for (const Source& s : sources) settled = settled && unchanged(s);
        if (settled) return reading;
    }
    reading.change = LeftChange::moving;
    return reading;
}

}  // namespace vod
