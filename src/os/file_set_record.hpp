#pragma once
// The intent record of a change to several files of one folder
// (os/file_set_change.hpp), shared by the writer that makes it, the holder
// of the lock that settles a leftover one and the reader that reads through
// one. The record is text, one step a line, between a first line that names
// the format and a last line "end", so that only a whole record is acted on:
//
//     vod-file-set 1
//     rename .DEMO.kvv.new-x1Y2z3 DEMO.kvv
//     remove DEMO.kvh.bak
//     end
//
// A file of the set may be a symbolic link to an existing regular file, made
// by the author: its target is replaced, never the link. The temporary of
// such a file is made beside the target, in the target's folder, and named
// after it; the record names the file by its own name and the temporary by
// its bare name, and whoever takes the step follows the link again to find
// both.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vod {

// The names a record may touch, letters matched without regard to case: a
// rename may go over any of `renamed`, a removal only remove one of
// `removed`. A record planted in the folder can name nothing else.
struct FileSetTargets {
    std::vector<std::string> renamed;
    std::vector<std::string> removed;
};

struct FileSetStep {
    bool rename = false;    // else a removal
    std::string temporary;  // renames only: a bare name
    std::string target;     // a bare name in the record's folder
};

[[nodiscard]] std::string file_set_record_text(std::span<const FileSetStep> steps);

// The steps of a whole record (nothing after its "end" line) whose renames
// go over `targets.renamed` from temporaries of those very files, and whose
// removals touch only `targets.removed`; none for anything else.
[[nodiscard]] std::optional<std::vector<FileSetStep>> parse_file_set_record(
    const std::string& folder, const std::string& text, const FileSetTargets& targets);

// Where the new version of `name` in `folder` goes: the file itself, or,
// for a link to an existing regular file, the link's target. `folder` ends
// in "/" (or is "" for the current folder), `name` is bare.
struct FileSetPlace {
    std::string folder;
    std::string name;
};
[[nodiscard]] FileSetPlace file_set_place(const std::string& folder, const std::string& name);

// Letters compared without regard to case, as DOS names are.
[[nodiscard]] bool same_file_name(std::string_view a, std::string_view b);

// The entry of `folder` spelt `name` exactly, else in another case; none
// when there is neither.
[[nodiscard]] std::optional<std::string> find_folder_entry(const std::string& folder,
                                                           const std::string& name);

// "." for the current folder ("").
[[nodiscard]] std::string folder_path(const std::string& folder);

}  // namespace vod
