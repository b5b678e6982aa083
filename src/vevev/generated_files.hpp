#pragma once
// The two files the generator leaves beside an application: ID.desktop, a
// desktop entry that plays the application with `vod --play ID` in its
// folder, and ID-README.txt, which says how to play it.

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

struct PlayCommand {
    std::string designer;  // the absolute path of vod
    std::string folder;    // the absolute path of the application's folder
    std::string id;
};

std::string desktop_entry(const PlayCommand& command);
std::string readme_text(const PlayCommand& command);

}  // namespace vod
