#pragma once
// Item paths as authors wrote them under DOS, such as "PICS\CITY.PCX" or
// "C:\SHOW\REPORT.TXT". The viewer decides picture or report, and whether a
// picture's palette applies, from the path as written; it opens the file
// through resolve_item_path, which finds it on this machine: backslash and
// slash both separate folders, a folder or file that does not exist as
// written is matched without regard to case, one folder at a time, and a
// leading drive letter X: is replaced by the folder named in the environment
// setting VOD_DRIVE_X (X in capitals) when it is set, and dropped otherwise.

#include <string>
#include <string_view>

namespace vod {

// The extension of the path's last name, from its last dot on ("" when it
// has none), as written. Names end at "\", "/" and a drive's ":".
std::string item_extension(std::string_view path);

// Only the letters A-Z change, as DOS folds names.
std::string lower_ascii(std::string_view text);

// ".pcx" in any case: the item is shown as a picture.
bool is_picture_path(std::string_view path);

// ".pcx" exactly, in lower case: the picture's own palette is applied.
bool applies_pcx_palette(std::string_view path);

// The name a picture is opened under: the path with ".pcx" added when its
// last name has no extension, as the viewer and the player open pictures
// and icons.
std::string picture_file_name(std::string_view path);

// The name to open for the path on this machine (the path itself, with "/"
// separators, when nothing else matches).
std::string resolve_item_path(std::string_view path);
// The same for a path written in the application of `folder`: a relative
// path, and a drive's relative folder, lie in `folder`, whatever the
// process's current folder is. The result names the file from the current
// folder.
std::string resolve_item_path(std::string_view path, const std::string& folder);

}  // namespace vod
