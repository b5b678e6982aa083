#pragma once
// The display lines of a report as an independent reading of the rules, for
// tests: at most 160 bytes up to and with a newline; the text ends at a NUL;
// a form feed before it ends the line (as a newline) and the rest is read
// again; tabs are blanks.

#include <cstdint>
#include <string>
#include <vector>

namespace vod::testing_support {

struct ModelLine {
    std::string text;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

inline std::vector<ModelLine> model_display_lines(const std::string& bytes) {
    std::vector<ModelLine> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::string raw = bytes.substr(at, 160);
        if (const auto nl = raw.find('\n'); nl != std::string::npos) raw.resize(nl + 1);
        std::string text = raw.substr(0, raw.find('\0'));
        std::size_t consumed = raw.size();
        if (const auto ff = text.find('\f'); ff != std::string::npos) {
            text = text.substr(0, ff) + "\n";
            consumed = ff + 1;
        }
        for (char& c : text)
            if (c == '\t') c = ' ';
        lines.push_back(ModelLine{text, static_cast<std::int64_t>(at),
                                  static_cast<std::int64_t>(at + consumed)});
        at += consumed;
    }
    return lines;
}

}  // namespace vod::testing_support
