#include "generation/generation.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "screen/dialogs.hpp"

namespace vod {
namespace {

constexpr std::string_view press_escape = "(Press ESCAPE to continue.)";

// The designer's drive and directory as the message names them: without the
// final separator, except that the root directory stays "/" (a bare drive
// such as "E:" stays as it is).
std::string program_directory_for_message(const ProgramPath& program) {
    std::string directory = program.directory;
    if (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/'))
        directory.pop_back();
    else if (directory.size() == 1 && !program.drive.empty())
        directory.clear();
    return program.drive + directory;
}

struct MissingProgramLines {
    std::string_view first;
    std::string_view second;
};

MissingProgramLines missing_program_lines(int kind) {
    switch (kind) {
        case 1:
            return {"Unable to print application hierarchy information, copy",
                    "\\kv\\ordnodes.exe from the distribution disk into the"};
        case 2:
            return {"Unable to print application hierarchy information, copy",
                    "\\kv\\dumplist.exe from the distribution disk into the"};
        default:
            return {"Unable to generate application, copy",
                    "\\kv\\vevev.exe from the distribution disk into the"};
    }
}

}  // namespace

std::string sibling_program_path(const Designer& designer, const std::string& name,
                                 const std::string& extension) {
    return designer.program.drive + designer.program.directory + name + extension;
}

void hierarchy_first_message(Designer& designer) {
    message_box(designer.screen, no_caller_buffer, {"Define hierarchy first.", " ", press_escape});
}

std::vector<std::string> wrap_folder_line(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string_view rest(text);
    while (rest.size() > width) {
        // Break after a folder separator where one falls in the line.
        std::size_t cut = rest.find_last_of("/\\", width - 1);
        cut = (cut == std::string_view::npos || cut == 0) ? width : cut + 1;
        lines.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
    }
    lines.emplace_back(rest);
    return lines;
}

void missing_program_message(Designer& designer, int kind) {
    ScreenLayer& screen = designer.screen;
    Driver& d = designer.driver;
    const Geometry& g = screen.geometry;
    const MissingProgramLines lines = missing_program_lines(kind);
    // The folder takes as many lines as it needs, so that the box shows all
    // of where the program is to go; the box grows upwards for them. A
    // folder that would not fit on the screen keeps its end.
    const std::size_t width = static_cast<std::size_t>(g.C - 23);
    std::vector<std::string> folder =
        wrap_folder_line(program_directory_for_message(designer.program) + " directory.", width);
    const std::size_t most = static_cast<std::size_t>(std::max(1, g.middle_row() - 5));
    if (folder.size() > most) {
        folder.erase(folder.begin(), folder.end() - static_cast<std::ptrdiff_t>(most));
        folder.front().replace(0, std::min<std::size_t>(3, folder.front().size()), "...");
    }
    const int extra = static_cast<int>(folder.size()) - 1;
    const CellBox box{g.middle_row() - 4 - extra, 6, g.C - 12, 8 + extra};
    BlockPtr block =
        allocate_block(static_cast<std::size_t>(box.cols) * g.P * box.rows * cell_size_px);
    if (!block) {
        out_of_memory_dialog(screen, no_caller_buffer);
        return;
    }
    d.set_image_buffer(block);
    d.open_message_box(box);
    int row = g.middle_row() - 2 - extra;
    d.write_text(row++, 16, lines.first);
    d.write_text(row++, 16, lines.second);
    for (const std::string& line : folder) d.write_text(row++, 16, line);
    d.write_text(row, 16, press_escape);
    run_escape_button(screen);
    d.close_box(box);
}

void reopen_application_files(Designer& designer) {
    // Every file is tried, whatever happened to the one before.
    const auto files = designer.application_files();
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].stream.open(files[i].name, "a+b"))
            reopen_failure_dialog(designer.screen, static_cast<ReopenKind>(i));
}

void generate_application(Designer& designer) {
    if (!designer.hierarchy_present) {
        hierarchy_first_message(designer);
        return;
    }
    designer.close_application_streams();
    const std::string generator =
        sibling_program_path(designer, "vevev", designer.program.extension);

    Driver& d = designer.driver;
    d.set_colours(designer.saved_colours);
    d.set_mode_byte(designer.saved_mode_byte);
    const StartFailure failure =
        replace_process(generator, {generator, designer.application_id, "/SPAWNED"});

    // Still here: the generator did not start.
    d.set_colours(designer_colours);
    d.set_mode_byte(designer_mode_byte);
    switch (failure) {
        case StartFailure::not_found:
        case StartFailure::not_executable:
            missing_program_message(designer, 0);
            break;
        case StartFailure::no_memory:
            out_of_memory_dialog(designer.screen, no_caller_buffer);
            break;
        case StartFailure::none:
        case StartFailure::other:
            break;
    }
    reopen_application_files(designer);
}

}  // namespace vod
