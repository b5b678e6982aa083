/*
 * Builds a site's texts in memory: index.html from a built-in template, application.js from the
 * packed files, and a script for each later file; writing them to disk is left to the caller.
 * application_script numbers the files that are not at start from 0 in list order, and
 * later_file_name and later_file_script must be given those same numbers, since the number alone
 * ties a list entry to its script.
 */
#include "toolkit/publish/publish_page.hpp"

#include <cstdio>

#include "toolkit/publish/web_files.hpp"
#include "toolkit/tree/html_text.hpp"

namespace vod::toolkit {
namespace {

// Fills the first occurrence of the mark only; when the mark is absent the page stays as it is and
// no error is raised.
void fill(std::string& html, std::string_view mark, const std::string& text) {
    const std::size_t at = html.find(mark);
    if (at != std::string::npos) html.replace(at, mark.size(), text);
}

}  // namespace

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&' || u >= 0x80) {
            // Bytes as they are (the ID's characters are the file names'
            // bytes); the page takes them as Latin-1 code units.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool valid_language_tag(std::string_view lang) {
    // The empty case must be refused first, since front() and back() below need at least one
    // character.
    if (lang.empty() || lang.size() > 35) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(lang.front()) || lang.back() == '-') return false;
    for (const char c : lang)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-') return false;
    return true;
}

std::string page_html(const PageSettings& settings) {
    // The template names each of these once.
    std::string html(web_player_html);
    fill(html, "{{lang}}", html_escaped(settings.lang));
    fill(html, "{{title}}", html_escaped(settings.id));
    fill(html, "{{icon}}", html_escaped(settings.icon));
    fill(html, "{{defaults}}", "{rows: " + json_string(settings.rows) + "}");
    return html;
}

std::vector<PageFile> page_files() {
    return {{"vod-page.css", web_page_css},
            {"vod-screen.js", web_screen_js},
            {"vod-page.js", web_player_js}};
}

std::string_view designer_icon_png() {
    return web_vod_48_png;
}

std::string later_file_name(std::size_t n) {
    return "files/" + std::to_string(n) + ".js";
}

std::string later_file_script(std::size_t n, const std::vector<std::uint8_t>& bytes) {
    return "vodFileArrived(" + std::to_string(n) + ", \"" + base64(bytes) + "\");\n";
}

std::string application_script(const std::string& id, const std::vector<PackedFile>& files) {
    std::string start, later;
    std::size_t n = 0;
    for (const PackedFile& file : files) {
        if (file.at_start) {
            start += std::string(start.empty() ? "" : ",\n") +
                     "    {path: " + json_string(file.path) + ", data: \"" + base64(file.bytes) +
                     "\"}";
        } else {
            // A later file is listed by path and size only; its bytes travel in its own script.
            // With one start file followed by A and B, A is files/0.js and B is files/1.js.
            later += std::string(later.empty() ? "" : ",\n") +
                     "    {path: " + json_string(file.path) +
                     ", size: " + std::to_string(file.bytes.size()) + "}";
            ++n;
        }
    }
    // The later files are files/0.js, files/1.js, ... in this order, which
    // is also the order they are fetched ahead in.
    return "window.vodApplication = {\n  id: " + json_string(id) + ",\n  files: [\n" + start +
           "\n  ],\n  later: [\n" + later + (n ? "\n" : "") + "  ]\n};\n";
}

}  // namespace vod::toolkit
