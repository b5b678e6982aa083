#pragma once
// The files the generator leaves beside an application: ID.desktop, a
// desktop entry that plays the application with `vod --play ID` in its
// folder, and ID-README.txt, which says how to play it; and ID-icon.png,
// the entry's icon, when the Main Screen shows an icon picture.

#include <string>
#include <string_view>

namespace vod {

// An argument of a desktop entry's Exec key: quoted when it holds a reserved
// character (blank, quote, backslash, shell punctuation), with '"', '`', '$'
// and '\' escaped inside the quotes, and '%' doubled so that it is no field
// code.
std::string exec_argument(std::string_view argument);

// A value of type string: backslash, newline, tab and carriage return
// escaped, and a leading blank written as \s.
std::string desktop_string(std::string_view value);

// The icon of a generated entry when the Main Screen shows none: the
// designer's own, by its name in the icon theme.
inline constexpr const char* designer_icon_name = "vod";

struct PlayCommand {
    std::string designer;  // the absolute path of vod
    std::string folder;    // the absolute path of the application's folder
    std::string id;
    std::string icon = designer_icon_name;  // an icon name, or the absolute path of a PNG
};

std::string desktop_entry(const PlayCommand& command);
std::string readme_text(const PlayCommand& command);

}  // namespace vod
