#pragma once
// Application selection: the designer's first screen, and the applications
// list that it and derivation share.

#include <string>

#include "context/designer.hpp"

namespace vod {

// Runs the selection screen until the user quits. In a started-again run it
// goes straight on as if "Continue" had been chosen.
void select_application(Designer& designer);

// The " Applications " list of the ".kvv" files of the current directory.
// Enter copies the chosen ID into `destination`; Escape leaves it alone.
void pick_application(Designer& designer, std::string& destination);

// True when the ID is refused by the rule of os/application_id.hpp; then
// its message ("Kalvio application IDs can not contain" / "spaces." or
// "path separators.") has been shown and the caller's buffer named again.
// An empty ID is not refused here: the main menu asks for one.
bool id_refused(Designer& designer, const std::string& id, const BlockPtr& id_box);

}  // namespace vod
