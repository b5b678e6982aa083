// vod-designer: the designer compiled for a browser page, working on the
// folder /work (the page's folder, see the page), as `vod` works on its
// current directory. The fonts come with the program, in /fonts. The
// argument is the screen's rows (25, 43 or 60); when the designer has
// ended, the page is told, with the exit status (not 0: it failed, and
// said why on the error stream).

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/web/page_run.hpp"
#include "kvtool/commands.hpp"
#include "os/environment.hpp"
#include "os/process.hpp"
#include "shell/startup.hpp"
#include "toolkit/publish/publish.hpp"
#include "toolkit/tree/print_listing.hpp"
#include "vevev/generation_run.hpp"

namespace {

// NOLINTBEGIN
EM_JS(void, page_designer_ended, (int status), { Module.vodPage.ended(status); });
EM_JS(void, page_show_listing, (const char* path),
      { Module.vodPage.showListing(UTF8ToString(path)); });
EM_JS(void, page_generated, (const char* site, int written, const char* notes),
      { Module.vodPage.generated(UTF8ToString(site), written != 0, UTF8ToString(notes)); });
// NOLINTEND

// `text` into the page's buffer of `room` bytes, cut to fit, ended by a 0.
void copy_out(const std::string& text, char* buffer, int room) {
    if (room <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(room - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = '\0';
}

// The play command the generated files name. A page knows neither where
// vod lies on a desktop nor where its folder lies on the disk (a browser
// never tells a folder's path), so the entry and the README name vod as a
// desktop's PATH finds it and the folder as the designer sees it here;
// `vevev ID` run in the folder on the desktop writes both anew.
vod::PlayCommand page_play_command() {
    vod::PlayCommand play;
    play.designer = "vod";
    play.folder = "/work";
    return play;
}

}  // namespace

// "Bring in…" with a picture that is no .PCX: converted as `kvtool import
// [OPTIONS] PICTURE -` converts it, the options as the page's form gives
// them, one a line. The .PCX comes back in memory (*pcx, *pcx_size; the
// page frees it) and the page brings it in: the conversion, called while
// the designer waits, writes no file. The exit status, what was said in
// `messages` (a buffer of `room` bytes).
extern "C" EMSCRIPTEN_KEEPALIVE int vod_page_import(const char* options, const char* picture,
                                                    char* messages, int room, std::uint8_t** pcx,
                                                    int* pcx_size) {
    std::vector<std::string> args;
    std::istringstream lines(options);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) args.push_back(line);
    args.emplace_back(picture);
    args.emplace_back("-");
    std::ostringstream converted;
    std::ostringstream err;
    const vod::kvtool::ExitStatus status = vod::kvtool::import_command(args, converted, err);
    *pcx = nullptr;
    *pcx_size = 0;
    if (status == vod::kvtool::ExitStatus::ok) {
        const std::string bytes = converted.str();
        *pcx = static_cast<std::uint8_t*>(std::malloc(bytes.size() + 1));
        if (*pcx != nullptr) {
            std::copy(bytes.begin(), bytes.end(), *pcx);
            *pcx_size = static_cast<int>(bytes.size());
        }
    }
    copy_out(err.str(), messages, room);
    return static_cast<int>(status);
}

// "Download…" of one application: the files of the folder it is made of
// (its item and hierarchy files, every picture, report and icon its items
// name), as the generator packs them, a path a line into `names` (a buffer
// of `room` bytes). The number of files, or -1 when the application cannot
// be read.
extern "C" EMSCRIPTEN_KEEPALIVE int vod_page_application_files(const char* id, char* names,
                                                               int room) {
    using namespace vod::toolkit;
    const ApplicationName name{"", id};
    const ApplicationFiles files = read_application_files(name);
    std::ostringstream ignored;
    if (!readable_with_hierarchy(files, ignored)) return -1;
    std::string list;
    int count = 0;
    constexpr std::string_view in_folder = "/application/";
    for (const PackedFile& file : pack_application(name, files, ignored))
        if (file.path.starts_with(in_folder)) {
            list += file.path.substr(in_folder.size()) + "\n";
            ++count;
        }
    copy_out(list, names, room);
    return count;
}

int main(int argc, char** argv) {
    using namespace vod;
    const std::vector<std::string> args(argv, argv + argc);
    std::error_code ec;
    std::filesystem::current_path("/work", ec);
    // New files are readable and writable by all, less a shell's usual mask.
    set_file_creation_mask(022);
    // "Print Hierarchy Info.": the print programs run in the page, and the
    // listing they leave in the folder is shown in a tab of its own.
    // "Generate Application": what the generator writes beside the
    // application (ID.desktop, ID-README.txt, ID-icon.png when the Main
    // Screen shows an icon, and ID-web/ as `kvtool publish ID ID-web` writes
    // it, over an earlier one), written into the folder by the generator's
    // own code; its report and ID-web/ are then offered by the page, to play
    // and to download; the designer goes on at its main menu, as the
    // generator starts it again.
    offer_page_program("vevev", [](const std::vector<std::string>& program_args) {
        PlayCommand play = page_play_command();
        play.id = program_args.size() > 1 ? program_args[1] : "";
        const GenerationOutcome outcome = run_generation(play);
        std::string notes;
        for (const std::string& line : report_lines(outcome, outcome.findings.size()))
            notes += line + "\n";
        page_generated(outcome.site.name.c_str(), outcome.site.written ? 1 : 0, notes.c_str());
        return outcome.complete() ? 0 : 1;
    });
    // Their mains take the arguments after the program's own name.
    offer_page_program("ordtable", [](const std::vector<std::string>& program_args) {
        return toolkit::ordtable_main({program_args.begin() + 1, program_args.end()});
    });
    offer_page_program("dumplist", [](const std::vector<std::string>& program_args) {
        const int status = toolkit::dumplist_main({program_args.begin() + 1, program_args.end()});
        if (status == 0 && program_args.size() > 1)
            page_show_listing(toolkit::listing_text_name(program_args.back()).c_str());
        return status;
    });
    const int status = run_in_page(page_rows(args.size() > 1 ? args[1] : "60"), [](Driver& driver) {
        return run_designer(driver, {"/vod"}, std::cerr);
    });
    page_designer_ended(status);
    return status;
}
