#include "shell/startup.hpp"

#include <cerrno>
#include <cstring>

#include "context/designer.hpp"
#include "os/environment.hpp"
#include "shell/selection.hpp"

namespace vod {
namespace {

std::string lower_case(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The command-line rule: nothing, or "/spawned" (any case) and an ID.
void read_command_line(Designer& d, const std::vector<std::string>& args, std::ostream& err) {
    const std::size_t count = args.empty() ? 0 : args.size() - 1;
    if (count == 0) return;
    // An ID longer than 8 characters cannot be one of the designer's own;
    // such a command line is ignored like any other wrong one.
    if (count == 2 && lower_case(args[1]) == "/spawned" && !args[2].empty() &&
        args[2].size() <= 8) {
        d.spawned = true;
        d.application_id = args[2];
        return;
    }
    err << "Ignoring extra characters in command.\n";
}

}  // namespace

int run_designer(Driver& driver, const std::vector<std::string>& args, std::ostream& err) {
    Designer d(driver);
    // The faults a test plants (os/faults.hpp) are armed before the first
    // block is allocated, so that they count every one.
    std::string fault_error;
    const auto lookup = [](const char* name) { return get_environment(name); };
    if (!d.screen.faults().configure(lookup, fault_error)) {
        err << "vod: " << fault_error << "\n";
        return 2;
    }
    d.program = split_program_path(own_executable_path(args.empty() ? "vod" : args[0]));

    if (!d.screen.allocate_area_list()) {
        if (errno == 0) errno = ENOMEM;
        const int error = errno;
        err << "vod: " << std::strerror(error) << "\n"
            << "Not enough memory to execute program.\n";
        return error;
    }
    read_command_line(d, args, err);

    if (!d.spawned) {
        driver.start_display();
        driver.start_call_03(0);
    }
    d.screen.query_geometry();
    d.saved_colours = driver.read_colours();
    d.saved_mode_byte = driver.read_mode_byte();
    if (!d.spawned) {
        driver.start_call_27(0);
        driver.start_call_2d(0, 0);
    }
    d.screen.hand_hot_key_table();
    d.screen.register_pointing_areas();
    driver.input_start();
    d.screen.button_width = 8;
    if (!d.spawned) driver.start_call_c7(0);
    driver.set_colours(designer_colours);
    driver.set_mode_byte(designer_mode_byte);
    driver.clear_rows(0);

    select_application(d);

    d.screen.drop_pointing_areas();
    d.screen.free_area_list();
    driver.input_end();
    driver.set_colours(d.saved_colours);
    driver.end_display();
    return 0;
}

}  // namespace vod
