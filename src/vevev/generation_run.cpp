/*
 * Reads an application's two files, counts and checks what they hold, then writes the icon, the
 * desktop entry, the README and the browser's folder, in that order. Each step records its result
 * in one GenerationOutcome and a failed write does not stop the later ones. Findings do not stop
 * the writing either; only a hierarchy without nodes does. report_lines turns the finished outcome
 * into text and does no work on files.
 */
#include "vevev/generation_run.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <sstream>
#include <tuple>

#include "context/hierarchy_view.hpp"
#include "context/item_record.hpp"
#include "os/file_set_change.hpp"
#include "toolkit/check/check.hpp"
#include "toolkit/check/named_files.hpp"
#include "toolkit/check/palette_notes.hpp"
#include "toolkit/files/application_files.hpp"
#include "toolkit/publish/publish.hpp"
#include "vevev/entry_icon.hpp"

namespace vod {
namespace {

// Counts by is_node_record over the whole scan, whether or not the tree from the Main Screen
// reaches the record.
std::size_t count_nodes(std::span<const std::uint8_t> hierarchy) {
    std::size_t nodes = 0;
    HierarchyView(hierarchy).scan([&nodes](std::size_t, HierarchyRecordBytes record) {
        if (is_node_record(record)) ++nodes;
        return ScanStep::go_on;
    });
    return nodes;
}

std::size_t count_live_items(std::span<const std::uint8_t> items) {
    std::size_t live = 0;
    // The condition asks for a whole record, so a partial one at the end is not unpacked.
    for (std::size_t at = 0; at + ItemRecord::size <= items.size(); at += ItemRecord::size) {
        std::array<std::uint8_t, ItemRecord::size> bytes{};
        std::copy_n(items.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), bytes.begin());
        if (ItemRecord::unpack(bytes).live()) ++live;
    }
    return live;
}

// Zero takes the plural: "0 items", "1 item", "2 items".
std::string plural(std::size_t n, const char* one, const char* more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
}

}  // namespace

// Palette notes and icon notes do not count against completeness. An empty file list does: it
// means that there was nothing to play. A missing browser player is accepted, any other failure of
// the site is not.
bool GenerationOutcome::complete() const {
    if (!findings.empty() || files.empty()) return false;
    for (const GeneratedFile& f : files)
        if (f.status != WriteStatus::written) return false;
    return site.written || site.player_missing;
}

GenerationOutcome run_generation(const PlayCommand& play) {
    GenerationOutcome outcome;
    outcome.id = play.id;
    const toolkit::ApplicationFiles files =
        toolkit::read_application_files(toolkit::ApplicationName{"", play.id});
    outcome.item_file = files.items.path;
    outcome.hierarchy_file = files.hierarchy.path;
    // A failed read does not end the run here: its status is kept for the report, and the counts
    // and checks go over whatever bytes there are.
    outcome.items_read = files.items.status;
    outcome.hierarchy_read = files.hierarchy.status;
    outcome.live_items = count_live_items(files.items.bytes);
    outcome.nodes = count_nodes(files.hierarchy.bytes);
    // The generator runs in the application's folder, where the player
    // looks for the pictures, reports and icons.
    for (const toolkit::Finding& f :
         toolkit::check_with_named_files("", files.items.bytes, files.hierarchy.bytes).findings)
        outcome.findings.push_back(
            toolkit::finding_line(f, files.items.path, files.hierarchy.path));
    // Only the count of icons with their own palette is taken from this report; the findings were
    // collected above.
    const toolkit::NamedFilesReport named =
        toolkit::check_named_files("", files.items.bytes, files.hierarchy.bytes);
    outcome.palette_notes = toolkit::palette_notes(files.items.bytes).size();
    outcome.own_palette_icons = named.own_palette_icons.size();
    // Leaves files empty and the site unnamed, which complete() and report_lines both rely on.
    if (!outcome.playable()) return outcome;

    // A copy, because only the desktop entry gets the new icon; the README is made from the play
    // command as given.
    PlayCommand entry_play = play;
    // What a killed run left of these files' new versions goes first.
    const std::vector<std::string> outputs{play.id + "-icon.png", play.id + ".desktop",
                                           play.id + "-README.txt"};
    (void)remove_stale_temporaries("", outputs);  // a count, for nobody: the report is the outputs'
    // Comes before the entry's text, which must name the icon only once it is on disk. For folder
    // /apps/demo and ID DEMO that is /apps/demo/DEMO-icon.png. If the write fails, the entry keeps
    // the icon it had and the failure is recorded; if there is no picture, nothing is recorded and
    // completeness does not suffer.
    if (const auto png = main_screen_icon_png(files.items.bytes, files.hierarchy.bytes)) {
        const std::string name = play.id + "-icon.png";
        const WriteStatus status = write_whole_file(name, *png);
        outcome.files.push_back(GeneratedFile{name, status});
        if (status == WriteStatus::written) entry_play.icon = play.folder + "/" + name;
    }
    // Both texts need names of their own: the loop below holds pointers to them.
    const std::string entry = desktop_entry(entry_play);
    const std::string readme = readme_text(play);
    // The launcher is opened from a file manager, which runs only an entry
    // marked executable.
    for (const auto& [name, text, as] :
         {std::tuple{play.id + ".desktop", &entry, WrittenAs::executable},
          std::tuple{play.id + "-README.txt", &readme, WrittenAs::data}}) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
        outcome.files.push_back(
            GeneratedFile{name, write_whole_file(name, std::span(bytes, text->size()), as)});
    }

    // Set before either way out below, so that the report can name the folder when it was not
    // written.
    outcome.site.name = play.id + "-web";
    std::string missing;
    if (toolkit::web_player_folder(missing).empty()) {
        outcome.site.player_missing = true;
        outcome.site.reason = "the player for the browser is not installed";
        return outcome;
    }
    // The findings are the report's already; the last line is why the
    // site could not be written.
    std::ostringstream err;
    // Any result other than written counts as a failure, whose reason is then looked for in err.
    outcome.site.written =
        toolkit::publish_application(toolkit::ApplicationName{"", play.id}, outcome.site.name,
                                     toolkit::PublishOptions{.force = true},
                                     err) == toolkit::SiteWrite::written;
    if (!outcome.site.written) {
        std::string line, last;
        std::istringstream lines(err.str());
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        // The prefix is 8 characters with its blank; it is cut only at the start, so "kvtool: no
        // space" becomes "no space". If err held no text, the reason stays empty.
        if (last.rfind("kvtool: ", 0) == 0) last.erase(0, 8);
        outcome.site.reason = last;
    }
    return outcome;
}

// The limit shortens only the list of findings; the count in the heading stays the full one. The
// caller passes the number of findings itself to have them all.
std::vector<std::string> report_lines(const GenerationOutcome& o, std::size_t most_findings) {
    std::vector<std::string> lines;
    lines.push_back("Application " + o.id + ": " + plural(o.live_items, "item", "items") + " in " +
                    o.item_file + ", " + plural(o.nodes, "node", "nodes") + " in " +
                    o.hierarchy_file + ".");
    for (const auto& [name, status] :
         {std::pair{o.item_file, o.items_read}, std::pair{o.hierarchy_file, o.hierarchy_read}})
        if (status != ReadStatus::read)
            lines.push_back(name + ": " + read_status_text(status) + ".");
    if (o.findings.empty()) {
        lines.push_back("The check found no damage.");
    } else {
        lines.push_back("The check found " + plural(o.findings.size(), "problem", "problems") +
                        " (kvtool check " + o.id + " lists them; --repair mends");
        // Ends the sentence and the parenthesis begun in the line before, so the two must stay
        // together.
        lines.push_back("what has a sound answer):");
        for (std::size_t i = 0; i < o.findings.size() && i < most_findings; ++i)
            lines.push_back("  " + o.findings[i]);
        // The test also keeps the unsigned subtraction from wrapping. With 12 findings and a limit
        // of 8, eight are listed and then "... and 4 more."
        if (o.findings.size() > most_findings)
            lines.push_back("  ... and " + std::to_string(o.findings.size() - most_findings) +
                            " more.");
    }
    if (o.palette_notes > 0)
        lines.push_back("Note: " + plural(o.palette_notes, "picture is", "pictures are") +
                        " shown without " + (o.palette_notes == 1 ? "its" : "their") +
                        " own palette (kvtool check " + o.id + " names " +
                        (o.palette_notes == 1 ? "it" : "them") + ").");
    if (o.own_palette_icons > 0)
        lines.push_back("Note: " + plural(o.own_palette_icons, "icon is", "icons are") +
                        " drawn in the standard palette, not " +
                        (o.own_palette_icons == 1 ? "its" : "their") + " own (kvtool check " +
                        o.id + " names " + (o.own_palette_icons == 1 ? "it" : "them") + ").");
    // Must come before the lines on files and site, which have no meaning when the run stopped
    // early.
    if (!o.playable()) {
        lines.push_back("There is no hierarchy to play: nothing was written.");
        return lines;
    }
    for (const GeneratedFile& f : o.files) {
        if (f.status == WriteStatus::written)
            lines.push_back("Written: " + f.name + ".");
        else
            lines.push_back("Not written: " + f.name + ": " + write_status_text(f.status) + ".");
    }
    // The reason covers a missing player as well as a failed write; the full stop is added here,
    // not in the reason.
    if (o.site.written)
        lines.push_back("Written: " + o.site.name + "/ (open " + o.site.name +
                        "/index.html in a browser).");
    else
        lines.push_back("Not written: " + o.site.name + "/: " + o.site.reason + ".");
    // Given for any playable application, even when some of the files could not be written.
    lines.push_back("Play it with: vod --play " + o.id);
    return lines;
}

}  // namespace vod
