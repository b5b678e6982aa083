/*
 * Replaces a folder by a freshly written one. The constructor clears leftovers beside the target,
 * then makes and locks a new folder; the caller fills it and calls commit(), and the destructor
 * removes it if no commit put it in place. The temporary's name ties the steps together: the
 * clean-up recognises it by its shape, and commit() derives the name for the old folder from it. A
 * folder_ is set only once its lock is held, so made() also means that folder_ is not empty.
 */
#include "os/folder_replacement.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include "os/system_calls.hpp"

namespace vod {
namespace {

constexpr std::string_view suffix_letters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t random_length = 6;
// Must stay as long as ".old-" (five characters): the name check compares both with this length,
// and commit() overwrites one with the other in place.
constexpr std::string_view marker = ".new-";

// A folder opened and locked, when nobody else holds it; invalid otherwise.
FileDescriptor lock_folder(const std::string& path) {
    // O_NOFOLLOW makes a link of this name fail to open, so neither the lock nor the clean-up that
    // needs it reaches the link's target.
    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (!fd.valid()) return {};
    // LOCK_NB answers at once when another descriptor holds the lock, even one of this same
    // process.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return {};
    return fd;
}

// The names are gathered before any is acted on, so callers may delete entries while they walk the
// list. A folder that cannot be opened gives an empty list, just as an empty one does.
std::vector<std::string> entries_of(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

bool is_folder_temporary_of(const std::string& entry, const std::string& target) {
    // For target "site", fixed is 1 + 4 + 5 = 10, so an entry must have 16 characters, as
    // ".site.new-aB3xY9" has. Checking the length first keeps the positions used below within the
    // entry.
    const std::size_t fixed = 1 + target.size() + marker.size();
    if (entry.size() != fixed + random_length || entry[0] != '.') return false;
    if (entry.compare(1, target.size(), target) != 0) return false;
    // ".old-": where a file system that cannot swap puts the old folder.
    if (entry.compare(1 + target.size(), marker.size(), marker) != 0 &&
        entry.compare(1 + target.size(), marker.size(), ".old-") != 0)
        return false;
    for (std::size_t i = fixed; i < entry.size(); ++i)
        if (suffix_letters.find(entry[i]) == std::string_view::npos) return false;
    return true;
}

// Works depth first, as a folder must be empty before it can go. A failure is remembered but does
// not stop the walk; each removal stands left of the && so that it runs even when an earlier one
// failed.
bool remove_folder_tree(const std::string& path, StreamKind kind) {
    bool all = true;
    for (const std::string& name : entries_of(path)) {
        const std::string inner = path + "/" + name;
        struct stat st {};
        if (::lstat(inner.c_str(), &st) != 0) {
            all = false;
            continue;
        }
        if (S_ISDIR(st.st_mode))
            all = remove_folder_tree(inner, kind) && all;
        else
            all = remove_file(inner, kind) && all;
    }
    return remove_folder(path, kind) && all;
}

FolderReplacement::FolderReplacement(std::string target, StreamKind kind)
    : target_(std::move(target)), kind_(kind) {
    while (target_.size() > 1 && target_.back() == '/') target_.pop_back();
    // With trailing slashes gone, "out/site/" gives parent_ "out/" and name_ "site"; a plain
    // "site" gives an empty parent_, the current folder.
    const std::size_t slash = target_.rfind('/');
    parent_ = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    name_ = slash == std::string::npos ? target_ : target_.substr(slash + 1);

    // What a killed run left: a folder of the target's temporary name that
    // nobody holds. A link of such a name is no folder of ours, and stays.
    for (const std::string& entry : entries_of(parent_)) {
        if (!is_folder_temporary_of(entry, name_)) continue;
        const std::string path = parent_ + entry;
        // The lock is held through the removal, so two runs cleaning up at once do not work on the
        // same leftover.
        const FileDescriptor held = lock_folder(path);
        if (held.valid() && remove_folder_tree(path, kind_)) ++stale_removed_;
    }

    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, suffix_letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + name_ + std::string(marker);
        for (std::size_t i = 0; i < random_length; ++i) name += suffix_letters[pick(generator)];
        const std::string path = parent_ + name;
        if (!make_folder(path, 0777, kind_)) {
            // A taken name is worth another draw; any other error would only come again, so it
            // leaves the object with made() false.
            if (errno == EEXIST) continue;
            return;
        }
        lock_ = lock_folder(path);
        if (lock_.valid()) folder_ = path + "/";
        return;
    }
}

FolderReplacement::~FolderReplacement() {
    if (made() && !committed_)
        (void)remove_folder_tree(folder_.substr(0, folder_.size() - 1), kind_);
}

FolderReplaceStatus FolderReplacement::commit() {
    // A second commit must stop here: the temporary name no longer belongs to the new folder.
    if (!made() || committed_) return FolderReplaceStatus::cannot_replace;
    const std::string fresh = folder_.substr(0, folder_.size() - 1);
    // Synced before the exchange, so that the target's name does not come to stand for a folder
    // whose entries are not yet on the disk.
    if (!sync_folder(fresh, kind_)) return FolderReplaceStatus::cannot_replace;
    struct stat st {};
    const bool exists = ::lstat(target_.c_str(), &st) == 0;
    if (exists && !S_ISDIR(st.st_mode)) return FolderReplaceStatus::cannot_replace;
    if (exists) {
        if (!exchange_names(fresh, target_, kind_)) {
            // A file system that cannot swap: the old folder goes aside
            // first, so for a moment NAME is missing (never a mix).
            if (errno != EINVAL && errno != ENOSYS) return FolderReplaceStatus::cannot_replace;
            std::string aside = fresh;
            // Counted from the end, so the parent path does not matter: in ".site.new-aB3xY9" the
            // five characters from 16 - 6 - 5 = 5 change, giving ".site.old-aB3xY9".
            aside.replace(aside.size() - random_length - marker.size(), marker.size(), ".old-");
            if (!rename_file(target_, aside, kind_)) return FolderReplaceStatus::cannot_replace;
            if (!rename_file(fresh, target_, kind_)) {
                (void)rename_file(aside, target_, kind_);
                return FolderReplaceStatus::cannot_replace;
            }
            committed_ = true;
            const bool synced = sync_folder(parent_, kind_);
            (void)remove_folder_tree(aside, kind_);  // left over: the old site, not the new
            return synced ? FolderReplaceStatus::replaced : FolderReplaceStatus::not_synced;
        }
    } else if (!rename_file(fresh, target_, kind_)) {
        return FolderReplaceStatus::cannot_replace;
    }
    // After an exchange `fresh` names the old folder, while the lock has moved along with the new
    // one. From here the destructor must leave both alone, even when the sync below fails.
    committed_ = true;
    const bool synced = sync_folder(parent_, kind_);
    // The old folder, under the temporary name now; a kill here leaves it
    // to the next run's clean-up.
    if (exists) (void)remove_folder_tree(fresh, kind_);
    return synced ? FolderReplaceStatus::replaced : FolderReplaceStatus::not_synced;
}

}  // namespace vod
