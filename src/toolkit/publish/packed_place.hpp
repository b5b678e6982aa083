#pragma once
// Which files a page made of an application may carry: one rule for the
// published site and the tree's page, so that neither holds a file the
// other refuses. A file may be taken from the application's folder and
// from the folders of its drive letters (VOD_DRIVE_A to VOD_DRIVE_Z), and
// from nowhere else:
// - a name that is a symbolic link is refused, wherever it points: a page
//   carries the files of the folder, not what a link in it reaches;
// - the file's real place (its folders' links followed) must lie in one of
//   those folders ("..\..\", an absolute path, a linked folder out of it);
// - a regular file with more than one name (hard links) is taken only when
//   every one of its names is found in those folders: its content may be
//   someone else's file elsewhere, and a link count is all one can see of
//   that from here.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vod::toolkit {

enum class PlaceVerdict {
    inside,   // may be carried, at `page_path`
    missing,  // nothing of that name
    symbolic_link,
    outside,      // its real place lies outside the folders
    other_names,  // hard links not all found in the folders
};

struct FilePlace {
    PlaceVerdict verdict = PlaceVerdict::missing;
    std::string page_path;  // /application/PATH or /drives/X/PATH, when inside
    std::string real;       // the file's real path, when it exists
};

// The words for a refusal, after the file's name.
const char* place_refusal_text(PlaceVerdict verdict);

class PackedPlaces {
public:
    // `folder` is the application's (relative drive settings are taken
    // from it, as the player takes them).
    explicit PackedPlaces(std::filesystem::path folder);

    // Where `file` (a path as resolved on this machine, from the current
    // folder: item_path.hpp) may go in a page, or why not.
    FilePlace place_of(const std::string& file);

private:
    std::size_t names_inside(const std::pair<std::uintmax_t, std::uintmax_t>& identity);

    std::filesystem::path folder_;
    std::vector<std::pair<std::string, std::filesystem::path>> roots_;  // page prefix, real folder
    std::optional<std::map<std::pair<std::uintmax_t, std::uintmax_t>, std::size_t>> linked_;
};

}  // namespace vod::toolkit
