#include "shell/startup.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "context/designer.hpp"
#include "context/display_session.hpp"
#include "os/application_id.hpp"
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
    // An ID longer than 8 characters, or with a control character, cannot
    // be one of the designer's own: such a command line is ignored like any
    // other wrong one. Spaces and path separators are refused by the
    // selection's own message.
    const IdRefusal refusal = count == 2 ? application_id_refusal(args[2]) : IdRefusal::empty;
    if (count == 2 && lower_case(args[1]) == "/spawned" &&
        (refusal == IdRefusal::none || refusal == IdRefusal::spaces ||
         refusal == IdRefusal::path_separators)) {
        d.spawned = true;
        d.application_id = args[2];
        return;
    }
    err << "Ignoring extra characters in command.\n";
}

}  // namespace

std::optional<OpenedFile> application_of_file(const std::string& path, std::string& error) {
    const std::filesystem::path file(path);
    const std::string extension = lower_case(file.extension().string());
    if (extension != ".kvv" && extension != ".kvh") {
        error = path + ": not the .kvv or .kvh file of an application";
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = path + ": no such file";
        return std::nullopt;
    }
    const std::string id = file.stem().string();
    if (!valid_application_id(id)) {
        error = path + ": " + id + " is no application ID (1 to 8 characters, no blank)";
        return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::absolute(file, ec).parent_path();
    if (ec) {
        error = path + ": its folder cannot be found";
        return std::nullopt;
    }
    return OpenedFile{folder.string(), id};
}

int run_designer(Driver& driver, const std::vector<std::string>& args, std::ostream& err,
                 const std::string& open_id) {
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

    if (const std::optional<int> failed = prepare_area_list(d, err)) return *failed;
    read_command_line(d, args, err);
    if (!open_id.empty()) {
        d.application_id = open_id;
        d.open_at_start = true;
    }
    start_designer_display(d);

    select_application(d);

    end_designer_display(d);
    return 0;
}

}  // namespace vod
