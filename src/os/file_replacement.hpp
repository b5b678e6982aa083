#pragma once
// A new version of a file, made beside it and put in its place in one
// rename: the one way every program here replaces a file.
//
//     FileReplacement next(target, StreamKind::other, replacement_mode(target));
//     if (!next.made() || !next.write(bytes)) return ...;   // nothing changed
//     if (next.commit() != ReplacementStatus::replaced) ...
//
// The new file is created exclusively under a name nobody can plant
// (os/exclusive_temporary.hpp) in the target's folder, so that the rename
// stays on one file system and is atomic: whoever opens the target's name
// afterwards, after a kill or a power cut included, finds the whole old
// file or the whole new one. commit pushes the new file's data to the
// disk, renames it over the target and pushes the folder's entry.
//
// Until it is committed the replacement can be rolled back, and is, when
// it goes: the new file is removed. It is locked (flock) for as long as it
// lives, committed or not, which is how a clean-up of what killed writers
// left tells it from theirs.
//
// A change of several files together (os/file_set_change.hpp) writes and
// syncs its replacements, then takes their renames itself from its intent
// record: hand_over leaves a replacement's file in place for that.
//
// Every call goes through os/system_calls.hpp under `kind`.

#include <cstdint>
#include <span>
#include <string>

#include "os/exclusive_temporary.hpp"
#include "os/faults.hpp"

namespace vod {

enum class [[nodiscard]] ReplacementStatus{
    replaced,
    cannot_create,   // no new file could be made beside the target
    cannot_write,    // writing or pushing the new file failed: rolled back
    cannot_replace,  // the new file could not take the target's name: rolled back
    not_synced,      // renamed into place, but the folder could not be pushed
};

class FileReplacement {
public:
    // Makes the new file for `target` (a path: a bare name or FOLDER/NAME,
    // the file itself and never a link to it, see replacement_target in
    // os/file_creation.hpp) with permission bits `mode`.
    FileReplacement(const std::string& target, StreamKind kind, unsigned mode);
    ~FileReplacement();
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&&) = delete;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    [[nodiscard]] bool made() const { return file_.fd.valid(); }
    // The new file's path (beside the target) and bare name.
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::string& name() const { return file_.name; }

    // Appends `bytes` to the new file: false when they were not all written.
    [[nodiscard]] bool write(std::span<const std::uint8_t> bytes);
    // Pushes what was written to the disk.
    [[nodiscard]] bool sync();
    // Pushes the data, renames the new file over the target, pushes the
    // folder. Anything but replaced and not_synced rolls the new file back.
    ReplacementStatus commit();
    // The new file stays where it is when this goes: its rename is someone
    // else's to take. The lock is still held until then.
    void hand_over() { kept_ = true; }

private:
    void roll_back();

    std::string target_;
    StreamKind kind_;
    std::string path_;
    ExclusiveTemporary file_;
    bool kept_ = false;  // committed or handed over: not removed
};

// The permission bits a replacement of `target` gets: those of the file
// there, or those a plain creation would give when there is none.
[[nodiscard]] unsigned replacement_mode(const std::string& target);
// The permission bits of a plainly created file: 0666 less the umask.
[[nodiscard]] unsigned creation_mode();

}  // namespace vod
