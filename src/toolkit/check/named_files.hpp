#pragma once
// The files an application names: each live item's picture or report
// (item_path) and icon (icon_path), and each live node's icon. A file that
// cannot be found where the player looks for it is damage, a finding of
// kind missing_file that no repair mends: the player would show "Unable to
// access the specified item." or a button without its icon. An icon whose
// picture carries a palette of its own is a note, not damage: icons are
// drawn in the standard palette, so its colours come out other than the
// picture's.
//
// Paths are found as the player finds them (formats/item_path.hpp), from
// the application's folder; an icon path without an extension names a
// ".pcx" file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolkit/check/check.hpp"

namespace vod::toolkit {

struct OwnPaletteIcon {
    FileRole file = FileRole::items;
    std::size_t record = 0;  // 1-based place in its file
    std::string icon_path;
};

struct NamedFilesReport {
    std::vector<Finding> missing;  // kind missing_file, in file order
    std::vector<OwnPaletteIcon> own_palette_icons;
};

// Looks for every file the two files name, from `folder` ("" for the
// current folder, else ending in "/").
[[nodiscard]] NamedFilesReport check_named_files(const std::string& folder,
                                                 std::span<const std::uint8_t> items,
                                                 std::span<const std::uint8_t> hierarchy);

// The check of the two files (kvtool/check.hpp) with the files they name
// that cannot be found among its findings, in file order: the damage as
// kvtool check, publish and the generator list it.
[[nodiscard]] CheckReport check_with_named_files(const std::string& folder,
                                                 std::span<const std::uint8_t> items,
                                                 std::span<const std::uint8_t> hierarchy);

// "note: PATH: record N, icon_path "P": drawn in the standard palette, not
// its own: import the picture with kvtool import --icon"
[[nodiscard]] std::string own_palette_icon_line(const OwnPaletteIcon& icon,
                                                const std::string& items_path,
                                                const std::string& hierarchy_path);

// Whether a .PCX file's colour map differs from the standard palette's.
[[nodiscard]] bool carries_own_palette(std::span<const std::uint8_t> pcx);

}  // namespace vod::toolkit
