#include "os/file_replacement.hpp"

#include <sys/stat.h>

#include <utility>

#include "os/file_creation.hpp"
#include "os/system_calls.hpp"

namespace vod {
namespace {

struct Split {
    std::string folder;  // "" or ending in "/"
    std::string name;
};

Split split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target, StreamKind kind, unsigned mode)
    : target_(target), kind_(kind) {
    const Split place = split(target);
    file_ = create_exclusive_temporary(place.folder, place.name, mode, kind);
    if (!file_.fd.valid()) return;
    path_ = place.folder + file_.name;
    // The bits asked for, whatever the umask took away.
    if (::fchmod(file_.fd.get(), static_cast<mode_t>(mode & 07777)) != 0) roll_back();
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)),
      kind_(other.kind_),
      path_(std::move(other.path_)),
      file_(std::move(other.file_)),
      kept_(other.kept_) {
    other.kept_ = true;
}

FileReplacement::~FileReplacement() {
    if (!kept_) roll_back();
    // Closing gives the lock back: the work is done or undone by now, so a
    // failing close loses nothing.
    if (file_.fd.valid()) (void)close_file(std::move(file_.fd), kind_);
}

void FileReplacement::roll_back() {
    if (!file_.fd.valid() || kept_) return;
    // Removed while still locked, so that no clean-up takes it for a
    // killed writer's in between; closed after.
    (void)remove_file(path_, kind_);  // a file left behind is a clean-up's
    file_.fd.reset();
}

bool FileReplacement::write(std::span<const std::uint8_t> bytes) {
    return made() && write_all(file_.fd.get(), bytes, kind_).complete;
}

bool FileReplacement::sync() {
    return made() && sync_file(file_.fd.get(), kind_);
}

ReplacementStatus FileReplacement::commit() {
    if (!made()) return ReplacementStatus::cannot_create;
    if (!sync()) {
        roll_back();
        return ReplacementStatus::cannot_write;
    }
    if (!rename_file(path_, target_, kind_)) {
        roll_back();
        return ReplacementStatus::cannot_replace;
    }
    kept_ = true;
    path_ = target_;
    // The new name is an entry of the folder: only a sync of the folder
    // makes it outlast a power cut.
    return sync_folder(split(target_).folder, kind_) ? ReplacementStatus::replaced
                                                     : ReplacementStatus::not_synced;
}

unsigned replacement_mode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    return creation_mode();
}

unsigned creation_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<unsigned>(0666 & ~mask);
}

}  // namespace vod
