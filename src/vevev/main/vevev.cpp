// vevev ID /SPAWNED: the generator the designer hands an application to. It
// checks the application, writes ID.desktop and ID-README.txt beside it,
// shows its report in the designer's display (the settings VOD_DISPLAY,
// VOD_SCRIPT and VOD_ROWS the designer leaves in the environment) and on the
// standard output, and starts the designer again with "/SPAWNED" and the
// ID. Without "/SPAWNED" it only writes the files and the report on the
// terminal. Exit status: 0 when nothing was found and both files were
// written, 1 otherwise, 2 on a usage error.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "display/window_backend.hpp"
#include "driver/font.hpp"
#include "os/application_id.hpp"
#include "os/command_line.hpp"
#include "os/memory.hpp"
#include "os/process.hpp"
#include "toolkit/files/application_files.hpp"
#include "vevev/generation_run.hpp"
#include "vevev/report_screen.hpp"

namespace {

constexpr const char* usage =
    "Usage: vevev [OPTION]... ID [/SPAWNED]\n"
    "The generator of Kalvio applications. Checks the application ID of the current\n"
    "folder as kvtool check does, writes ID.desktop (a desktop entry that plays it,\n"
    "with the Main Screen's first icon picture as ID-icon.png for its icon) and\n"
    "ID-README.txt beside it, and prints its report. With /SPAWNED (as the\n"
    "designer starts it) it also shows the report in the designer's display and\n"
    "starts the designer again on ID.\n"
    "\n"
    "  --script FILE           drive the report's display by the script FILE\n"
    "  --display sdl|headless  where the report goes (default: a window)\n"
    "  --rows 25|43|60         text rows of the screen (default 60)\n"
    "  --scale N               window pixels per screen pixel\n"
    "  -h, --help              show this help and exit\n"
    "      --version           show the version and exit\n"
    "\n"
    "VOD_SCRIPT, VOD_DISPLAY and VOD_ROWS in the environment mean the same as\n"
    "--script, --display and --rows; an option wins.\n"
    "Exit status: 0 when nothing was found and both files were written, 1\n"
    "otherwise, 2 on a usage error.\n";

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The report in a window of the designer's display, when one can be had.
void show_in_display(const vod::DisplayOptions& options, const std::string& argv0,
                     const std::vector<std::string>& lines) {
    using namespace vod;
    std::string error;
    auto font = Font::load("", error);
    std::unique_ptr<Backend> backend;
    if (font) backend = open_display_backend(options, argv0, error);
    if (!font || !backend) {
        std::cerr << "vevev: the report is not shown in a window: " << error << "\n";
        return;
    }
    Driver driver(*backend, std::move(*font), options.rows);
    show_generation_report(driver, lines);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vod;
    std::string error;
    const std::vector<std::string> argv_list(argv, argv + argc);
    const auto options = parse_display_options(
        argv_list, [](const char* name) -> const char* { return std::getenv(name); }, error,
        DisplayProgram::generator);
    if (!options) {
        std::cerr << "vevev: " << error << "\n" << help_hint("vevev");
        return 2;
    }
    if (options->help) {
        std::cout << usage;
        return 0;
    }
    if (options->version) {
        std::cout << version_text("vevev");
        return 0;
    }
    // The designer passes the ID and then "/SPAWNED" (in any case).
    std::vector<std::string> ids;
    bool spawned = false;
    for (std::size_t i = 1; i < options->designer_args.size(); ++i) {
        const std::string& a = options->designer_args[i];
        if (lower(a) == "/spawned")
            spawned = true;
        else
            ids.push_back(a);
    }
    const std::string id = ids.size() == 1 ? ids.front() : std::string();
    if (ids.size() != 1) {
        std::cerr << "vevev: "
                  << (ids.empty() ? "no application ID given" : "more than one ID given") << "\n"
                  << help_hint("vevev");
        return 2;
    }
    if (const vod::IdRefusal refusal = vod::application_id_refusal(id);
        refusal != vod::IdRefusal::none) {
        std::cerr << "vevev: " << id << ": not an application ID: it "
                  << vod::id_refusal_reason(refusal) << "\n"
                  << help_hint("vevev");
        return 2;
    }

    const ProgramPath own = split_program_path(own_executable_path(argv[0]));
    PlayCommand play;
    play.designer = own.drive + own.directory + "vod" + own.extension;
    std::error_code ec;
    play.folder = std::filesystem::current_path(ec).string();
    play.id = id;

    const GenerationOutcome outcome = run_generation(play);
    for (const std::string& line : report_lines(outcome, outcome.findings.size()))
        std::cout << line << "\n";
    std::cout.flush();
    const int status = outcome.complete() ? 0 : 1;
    if (!spawned) return status;

    try {
        show_in_display(*options, argv[0], report_lines(outcome, 8));
    } catch (const RunEnded& ended) {
        // A window closed or a script that stopped here ends the hand-over.
        return ended.status;
    }
    // The designer is started again, as the generator is expected to.
    const StartFailure failure = replace_process(play.designer, {play.designer, "/SPAWNED", id});
    std::cerr << "vevev: cannot start the designer " << play.designer << " again ("
              << (failure == StartFailure::not_found ? "no such file" : "it cannot be started")
              << ")\n";
    return 1;
}
