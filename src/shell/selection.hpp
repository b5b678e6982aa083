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

// Why an ID cannot name an application's files: a space, or a path
// separator ("/" or "\"), which would take its files out of the current
// directory. A space is named when the ID holds both.
enum class IdRefusal { none, spaces, path_separators };
IdRefusal id_refusal(const std::string& id);

// True when the ID is refused; then its message ("Kalvio application IDs
// can not contain" / "spaces." or "path separators.") has been shown and
// the caller's buffer named again.
bool id_refused(Designer& designer, const std::string& id, const BlockPtr& id_box);

}  // namespace vod
