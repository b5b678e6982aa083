#include "toolkit/publish/publish_page.hpp"

#include <cstdio>

#include "toolkit/publish/web_files.hpp"
#include "toolkit/tree/html_text.hpp"

namespace vod::toolkit {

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

std::string page_html(const std::string& id) {
    // The template names its title once; the ID goes there.
    constexpr std::string_view title = "{{title}}";
    std::string html(web_player_html);
    const std::size_t at = html.find(title);
    if (at != std::string::npos) html.replace(at, title.size(), html_escaped(id));
    return html;
}

std::vector<PageFile> page_files() {
    return {{"vod-page.css", web_page_css},
            {"vod-screen.js", web_screen_js},
            {"vod-page.js", web_player_js}};
}

std::string application_script(const std::string& id, const std::vector<PackedFile>& files) {
    std::string out = "window.vodApplication = {\n  id: " + json_string(id) + ",\n  files: [\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out += "    {path: " + json_string(files[i].path) + ", data: \"" + base64(files[i].bytes) +
               "\"}";
        out += i + 1 < files.size() ? ",\n" : "\n";
    }
    return out + "  ]\n};\n";
}

}  // namespace vod::toolkit
