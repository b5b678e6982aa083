#pragma once
// The texts of a published page: index.html, the page's own files (from
// web/: its look, the screen's script and the player's page script, which
// only move the player's frames to the canvas and the page's events to the
// player, and bring the application's files in as the player needs them),
// application.js (the item and hierarchy files, there before the player
// starts, and the list of the files that come later) and one small script
// a later file (files/N.js), which the page loads when the player first
// opens the file, or ahead of it. A script, not a fetch: a page opened
// from the file system can load scripts, but fetch nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vod::toolkit {

// What the page is made with: the application's ID (written escaped
// wherever it goes), the rows the page has when the address asks none
// ("25", "43" or "60"), the language of <html lang>, the favicon's name in
// the site.
struct PageSettings {
    std::string id;
    std::string rows = "60";
    std::string lang = "en";
    std::string icon = "vod-icon.png";
};
std::string page_html(const PageSettings& settings);

// Whether `lang` is a language tag <html lang> can hold: letters, digits
// and hyphens, a letter first, at most 35 characters.
bool valid_language_tag(std::string_view lang);

// The page's files that go to the site as they are, by their names there.
struct PageFile {
    std::string_view name;
    std::string_view text;
};
std::vector<PageFile> page_files();

// The designer's icon, for an application without one of its own.
std::string_view designer_icon_png();

struct PackedFile {
    std::string path;  // in the page: /application/... or /drives/X/...
    std::vector<std::uint8_t> bytes;
    bool at_start = false;  // the item and hierarchy files: in application.js itself
};
std::string application_script(const std::string& id, const std::vector<PackedFile>& files);

// The name in the site of the n-th later file (counted from 0 among the
// files not at start, in their order), and its script.
std::string later_file_name(std::size_t n);
std::string later_file_script(std::size_t n, const std::vector<std::uint8_t>& bytes);

// For the texts above: a JSON string (quoted) that also keeps "<" out of
// the text, so that no "</script>" can come of it (html_text.hpp has the
// HTML references and base64).
std::string json_string(const std::string& text);

}  // namespace vod::toolkit
