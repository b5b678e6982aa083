/*
 * Builds the text of a desktop entry and of a readme for one application, without touching the
 * disk. The entry's values taken from PlayCommand pass through desktop_string, and its command
 * line first through exec_argument, so two escapings nest: quoting for the command, then escaping
 * for the file. The readme is plain text and takes the fields of PlayCommand as they are.
 */
#include "vevev/generated_files.hpp"

namespace vod {

std::string exec_argument(std::string_view argument) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string text;
    for (char c : argument) {
        if (c == '%') text += '%';  // %% is a plain percent sign
        text += c;
    }
    // The test looks at the argument as given, and a percent sign alone does not call for quotes:
    // 50% comes back as 50%%. An empty argument goes on to be quoted, since it would otherwise
    // vanish from the command line.
    if (!argument.empty() && argument.find_first_of(reserved) == std::string_view::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string desktop_string(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\r':
                text += "\\r";
                break;
            // Only a blank at the very start is escaped, because readers of the entry skip blanks
            // after the equals sign: " a b" becomes \sa b.
            case ' ':
                text += i == 0 ? "\\s" : " ";
                break;
            default:
                text += c;
        }
    }
    return text;
}

std::string desktop_entry(const PlayCommand& c) {
    // The command is escaped again by desktop_string below: a path a$b becomes "a\$b" here and
    // "a\\$b" in the entry.
    const std::string exec = exec_argument(c.designer) + " --play " + exec_argument(c.id);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" +
           desktop_string(c.id) +
           "\n"
           "Comment=" +
           desktop_string("The Kalvio application " + c.id) +
           "\n"
           "Exec=" +
           desktop_string(exec) +
           "\n"
           "Path=" +
           desktop_string(c.folder) +
           "\n"
           "Icon=" +
           desktop_string(c.icon.empty() ? designer_icon_name : c.icon) +
           "\n"
           "Terminal=false\n"
           "Categories=Education;\n";
}

std::string readme_text(const PlayCommand& c) {
    return c.id + ": a Kalvio application\n\n" + "Play it by opening " + c.id +
           ".desktop (from a file manager, or with\n"
           "\"gio launch " +
           c.id +
           ".desktop\"), or from a terminal in this folder:\n\n"
           "    " +
           c.designer + " --play " + c.id +
           "\n\n"
           "It starts at its Main Screen. A button is worked by a click, by its\n"
           "actuation character, or by the cursor keys and Enter. On a picture or a\n"
           "report, a click inside a hotspot or the called item's actuation character\n"
           "goes on to that item, and Tab shows the hotspots. Escape goes back; at the\n"
           "Main Screen it asks before the application ends.\n\n"
           "The application is read from " +
           c.id + ".kvv and " + c.id + ".kvh in\n" + c.folder +
           "\n"
           "and never changed by playing it. Change it in the designer (vod) and\n"
           "choose \"Generate Application\" again to have these files made anew.\n";
}

}  // namespace vod
