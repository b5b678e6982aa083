#pragma once
// The application as a web page: a folder whose index.html plays it in a
// browser, opened from the file system or from any static file server,
// with nothing fetched from elsewhere. The folder holds the page
// (index.html, vod-page.js), the player compiled for the browser
// (vod-player.js, vod-player-wasm.js) and application.js: the item and
// hierarchy files and every picture, report and icon the items name, found
// as the player finds them (item_path.hpp), from the application's folder.
// Only files inside the application's folder and the folders of its drive
// letters (VOD_DRIVE_X) are packed, and never a symbolic link; a file that
// is missing or not packed is told, as is the damage `kvtool check` finds,
// and the page plays what there is, as the player does.

#include <ostream>
#include <string>

#include "toolkit/files/application_files.hpp"
#include "toolkit/publish/publish_page.hpp"

namespace vod::toolkit {

// The folder holding the player for the browser: beside the running
// program, or ../lib/vod from there (where an installation puts it). Empty,
// with the reason in `error`, when it is in neither.
std::string web_player_folder(std::string& error);

// The files a site of the application holds, read as `files` gives them:
// the item and hierarchy files and every picture, report and icon its
// items name, each where the page finds it ("/application/PATH" in the
// application's folder, "/drives/X/PATH" in drive X's); what is left out
// is said on `err`.
std::vector<PackedFile> pack_application(const ApplicationName& name, const ApplicationFiles& files,
                                         std::ostream& err);

enum class [[nodiscard]] SiteWrite{written, not_written};

// Writes the site to `site`; an existing `site` is refused unless `force`
// (and a symbolic link always). When it is not written, the reason is on
// `err`.
SiteWrite publish_application(const ApplicationName& name, const std::string& site, bool force,
                              std::ostream& err);

}  // namespace vod::toolkit
