#pragma once
// The folder the designer works in when the desktop starts it without a
// file (its menu entry runs `vod --open=` with nothing after the "="):
// the folder of the application the user opened last (kept in
// $XDG_STATE_HOME/vod/last-folder, by default ~/.local/state/vod), while it
// is still a folder; else the user's documents folder (XDG_DOCUMENTS_DIR
// of $XDG_CONFIG_HOME/user-dirs.dirs, by default ~/.config); else
// ~/Documents, made when it is missing. Never the home folder itself,
// where the application's files would land among the user's own.

#include <optional>
#include <string>

namespace vod {

// The folder to start in; nothing when there is no home folder to find
// one under (HOME unset) or the documents folder cannot be made.
[[nodiscard]] std::optional<std::string> desktop_start_folder();

// Keeps `folder` (absolute) as the one the user opened last. False when it
// cannot be kept (the next start falls back on the documents folder).
[[nodiscard]] bool remember_chosen_folder(const std::string& folder);

}  // namespace vod
