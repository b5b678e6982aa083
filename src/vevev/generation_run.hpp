#pragma once
// What the generator does for an application of the current folder: checks
// its two files against each other (the checks of `kvtool check`), and when
// it has a hierarchy to play, writes ID.desktop and ID-README.txt beside
// them, each whole or not at all, and the folder ID-web/ whose index.html
// plays it in a browser (as `kvtool publish ID ID-web` writes it, over an
// earlier one). The report says what was found and what was written, a line
// each.

#include <cstddef>
#include <string>
#include <vector>

#include "os/whole_file.hpp"
#include "vevev/generated_files.hpp"

namespace vod {

struct GeneratedFile {
    std::string name;
    WriteStatus status = WriteStatus::written;
};

// The web page's folder: written, or why not. A player for the browser that
// is not installed (a build without emscripten) leaves the generation
// complete: the desktop's files are what plays the application then.
struct GeneratedSite {
    std::string name;  // ID-web
    bool written = false;
    bool player_missing = false;
    std::string reason;
};

struct [[nodiscard]] GenerationOutcome {
    std::string id;
    std::string item_file;  // the names as found
    std::string hierarchy_file;
    ReadStatus items_read = ReadStatus::missing;
    ReadStatus hierarchy_read = ReadStatus::missing;
    std::size_t live_items = 0;
    std::size_t nodes = 0;
    std::vector<std::string> findings;  // one line each
    std::size_t palette_notes = 0;      // pictures shown without their own palette
    std::size_t own_palette_icons = 0;  // icons whose pictures carry a palette of their own
    std::vector<GeneratedFile> files;   // none when there is nothing to play
    GeneratedSite site;                 // when there is something to play

    bool playable() const { return nodes > 0; }
    // Nothing found and everything written.
    bool complete() const;
};

GenerationOutcome run_generation(const PlayCommand& play);

// The report, at most `most_findings` of the findings listed.
std::vector<std::string> report_lines(const GenerationOutcome& outcome, std::size_t most_findings);

}  // namespace vod
