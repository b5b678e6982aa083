#pragma once
// The application as a web page: a folder whose index.html plays it in a
// browser, opened from the file system or from any static file server,
// with nothing fetched from elsewhere. The folder holds the page
// (index.html, vod-page.js, its favicon), the player compiled for the
// browser (vod-player.js, vod-player-wasm.js), application.js (the item
// and hierarchy files, under the application's own names even when they
// are links) and, a small script each in files/, every picture, report and
// icon the items and the hierarchy's buttons name, found as the player
// finds them (item_path.hpp), from the application's folder; the page
// loads each when the player first opens it, and the others ahead, in the
// order of the hierarchy. Only files inside the application's folder and
// the folders of its drive letters (VOD_DRIVE_X) are packed (packed_place.hpp
// has the rule); a file that is missing or not packed is told, as is the
// damage `kvtool check` finds, and the page plays what there is, as the
// player does. Of a picture item the page carries what the viewer reads of
// it on any of its screens; an icon the player has no memory for is left
// out, as the player leaves it undrawn; a file still above 16 MiB is told
// (picture_reach.hpp). A site is replaced as a whole (os/folder_replacement.hpp).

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
// items and nodes name, each where the page finds it ("/application/PATH"
// in the application's folder, "/drives/X/PATH" in drive X's), the later
// ones in the order the player comes to them; what is left out is said on
// `err`. The files are whole, as the application is made of them: a site
// itself leaves out an icon the player has no memory for, and carries of a
// picture only what the viewer reads (toolkit/publish/picture_reach.hpp).
std::vector<PackedFile> pack_application(const ApplicationName& name, const ApplicationFiles& files,
                                         std::ostream& err);

struct PublishOptions {
    bool force = false;  // an existing site is replaced
    std::string rows = "60";
    std::string lang = "en";
};

enum class [[nodiscard]] SiteWrite{written, not_written};

// Writes the site to `site`, replacing it as a whole; an existing `site` is
// refused unless `force` (and a symbolic link always). When it is not
// written, the reason is on `err`.
SiteWrite publish_application(const ApplicationName& name, const std::string& site,
                              const PublishOptions& options, std::ostream& err);

}  // namespace vod::toolkit
