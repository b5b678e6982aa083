#pragma once
// A folder replaced as a whole, as a site kvtool publishes is: the new
// folder is made beside the target under a name nobody can have planted
// (".NAME.new-" and six random letters, made with mkdir, which never
// follows a link), filled by the caller, synced, and then put in place in
// one step: exchanged with the old folder (renameat2 RENAME_EXCHANGE), or
// renamed to NAME when there is none. The old folder, now under the
// temporary name, is removed after. So a run killed at any point leaves
// NAME as the old folder or the new one, never a mix; what it leaves under
// a temporary name is removed by the next replacement of the same target.
// The new folder is locked (flock) while its replacement lives, which is
// how that clean-up tells a live writer's folder from a killed run's.

#include <string>

#include "os/faults.hpp"
#include "os/file_descriptor.hpp"

namespace vod {

enum class FolderReplaceStatus {
    replaced,
    cannot_replace,  // the new folder could not be put in place: NAME is as it was
    not_synced,      // in place, but its entry could not be pushed to the disk
};

class FolderReplacement {
public:
    // `target` is a path whose last name is the folder's; the temporaries
    // a killed run left beside it are removed first.
    FolderReplacement(std::string target, StreamKind kind);
    // Removes the new folder unless it was put in place.
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    [[nodiscard]] bool made() const { return lock_.valid(); }
    // The new folder, to write into (ends in "/").
    [[nodiscard]] const std::string& folder() const { return folder_; }
    // How many temporaries of a killed run were removed.
    [[nodiscard]] int stale_removed() const { return stale_removed_; }

    // Syncs the new folder and puts it in place of the target, then
    // removes the old one. An existing target that is not a folder, or is
    // a link, is never replaced.
    [[nodiscard]] FolderReplaceStatus commit();

private:
    std::string target_;
    std::string parent_;  // "" or ending in "/"
    std::string name_;
    std::string folder_;
    StreamKind kind_;
    FileDescriptor lock_;
    bool committed_ = false;
    int stale_removed_ = 0;
};

// Removes a folder with everything in it, never following a link (a link
// inside is removed as a link). False when anything is left.
[[nodiscard]] bool remove_folder_tree(const std::string& path, StreamKind kind);

// Whether `entry` is a temporary name FolderReplacement gives `target`
// (".new-", or ".old-" for an old folder moved aside).
[[nodiscard]] bool is_folder_temporary_of(const std::string& entry, const std::string& target);

}  // namespace vod
