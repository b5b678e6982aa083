#include "player/program_command.hpp"

#include <optional>

#include "formats/item_path.hpp"
#include "os/directory.hpp"
#include "os/program_search.hpp"

namespace vod {

std::vector<std::string> command_words(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        word.push_back(c);
        in_word = true;
    }
    if (in_word) words.push_back(word);
    return words;
}

std::string program_file(const std::string& word) {
    const std::string resolved = resolve_item_path(word);
    const bool bare = word.find_first_of("\\/:") == std::string::npos;
    if (bare && !file_exists_any_case(word))
        if (std::optional<std::string> found = find_program(word)) return *found;
    // A bare name of the current folder is started as such, not looked up.
    if (bare) return "./" + resolved;
    return resolved;
}

ProgramOutcome run_program_command(std::string_view command) {
    ProgramOutcome outcome;
    const std::vector<std::string> words = command_words(command);
    if (words.empty()) {
        outcome.run = ProgramRun::empty_command;
        return outcome;
    }
    outcome.program = words.front();
    const std::string file = program_file(words.front());
    switch (run_child(file, words, &outcome.exit_status)) {
        case StartFailure::none:
            outcome.run = ProgramRun::ran;
            break;
        case StartFailure::not_found:
            outcome.run = ProgramRun::not_found;
            break;
        case StartFailure::not_executable:
            outcome.run = ProgramRun::not_executable;
            break;
        case StartFailure::no_memory:
            outcome.run = ProgramRun::no_memory;
            break;
        case StartFailure::other:
            outcome.run = ProgramRun::other;
            break;
    }
    return outcome;
}

std::string_view program_run_reason(ProgramRun run) {
    switch (run) {
        case ProgramRun::ran:
            return "";
        case ProgramRun::empty_command:
            return "The execution command is empty.";
        case ProgramRun::not_found:
            return "The program file was not found.";
        case ProgramRun::not_executable:
            return "The program file cannot be executed.";
        case ProgramRun::no_memory:
            return "Not enough memory to start it.";
        case ProgramRun::other:
            break;
    }
    return "The system could not start it.";
}

}  // namespace vod
