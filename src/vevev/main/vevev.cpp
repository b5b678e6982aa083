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
#include "kvtool/application_files.hpp"
#include "os/application_id.hpp"
#include "os/memory.hpp"
#include "os/process.hpp"
#include "vevev/generation_run.hpp"
#include "vevev/report_screen.hpp"

namespace {

constexpr const char* usage = "usage: vevev ID [/SPAWNED]\n";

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
        argv_list, [](const char* name) -> const char* { return std::getenv(name); }, error);
    if (!options) {
        std::cerr << error << "\n" << usage;
        return 2;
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
    if (options->help || !vod::valid_application_id(id)) {
        std::cerr << usage;
        return options->help ? 0 : 2;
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
