#pragma once
// The texts of a published page: index.html, the page's own files (from
// web/: its look, the screen's script and the player's page script, which
// only move the player's frames to the canvas and the page's events to the
// player, and pack the application's files in before the player starts),
// and application.js, the application's files as data.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vod::toolkit {

// `id` is the application's; it is written escaped wherever it goes.
std::string page_html(const std::string& id);

// The page's files that go to the site as they are, by their names there.
struct PageFile {
    std::string_view name;
    std::string_view text;
};
std::vector<PageFile> page_files();

struct PackedFile {
    std::string path;  // in the page: /application/... or /drives/X/...
    std::vector<std::uint8_t> bytes;
};
std::string application_script(const std::string& id, const std::vector<PackedFile>& files);

// For the texts above: a JSON string (quoted) that also keeps "<" out of
// the text, so that no "</script>" can come of it (html_text.hpp has the
// HTML references and base64).
std::string json_string(const std::string& text);

}  // namespace vod::toolkit
