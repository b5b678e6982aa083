/*
 * Runs a command line as a child process and waits for it. The command is split into words, the
 * first word is turned into a file to start, and the child is then polled until it ends or the
 * user asks to end it. Each way of failing is recorded in the outcome, from which
 * program_run_reason() makes the text for the user.
 */
#include "player/program_command.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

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
        // A quote marks a word as begun even if nothing follows, so "" yields an empty word.
        // Quotes may also stand inside a word: a"b c"d gives the one word ab cd.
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
    // The last word has no blank after it to store it, so it is stored here.
    if (in_word) words.push_back(word);
    return words;
}

std::string program_file(const std::string& word) {
    const std::string resolved = resolve_item_path(word);
    const bool bare = word.find_first_of("\\/:") == std::string::npos;
    // A file of the current folder wins over one of the same name in PATH. A word with a slash,
    // backslash or colon is never looked up there.
    if (bare && !file_exists_any_case(word))
        if (std::optional<std::string> found = find_program(word)) return *found;
    // A bare name of the current folder is started as such, not looked up.
    if (bare) return "./" + resolved;
    return resolved;
}

ProgramOutcome run_program_command(std::string_view command,
                                   const InterruptQuery& interrupt_requested) {
    ProgramOutcome outcome;
    const std::vector<std::string> words = command_words(command);
    // A command of nothing but empty words, such as "" "", counts as empty; "" followed by a real
    // word is reported as naming no program.
    if (words.empty() ||
        std::all_of(words.begin(), words.end(), [](const std::string& w) { return w.empty(); })) {
        outcome.run = ProgramRun::empty_command;
        return outcome;
    }
    if (words.front().empty()) {
        // "" would name the current folder itself.
        outcome.run = ProgramRun::no_program;
        return outcome;
    }
    // Set before the start, so that a failure message can name the program.
    outcome.program = words.front();
    const std::string file = program_file(words.front());
    // The resolved file is what gets started, while the word list still has the program as the
    // user wrote it in first place.
    const StartedChild child = start_child(file, words);
    switch (child.failure) {
        case StartFailure::none:
            break;
        case StartFailure::not_found:
            outcome.run = ProgramRun::not_found;
            return outcome;
        case StartFailure::not_executable:
            outcome.run = ProgramRun::not_executable;
            return outcome;
        case StartFailure::no_memory:
            outcome.run = ProgramRun::no_memory;
            return outcome;
        case StartFailure::other:
            outcome.run = ProgramRun::other;
            return outcome;
    }
    constexpr int look_every_ms = 50;
    // With a query, its 50 ms timeout paces the loop; without one, the loop sleeps 50 / 5 = 10 ms
    // between looks. child_ended() also receives the place for the exit status.
    while (!child_ended(child.pid, &outcome.exit_status)) {
        if (!interrupt_requested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(look_every_ms / 5));
            continue;
        }
        if (interrupt_requested(look_every_ms)) {
            outcome.exit_status = end_child(child.pid, end_grace_ms);
            outcome.run = ProgramRun::ended_by_user;
            return outcome;
        }
    }
    outcome.run = ProgramRun::ran;
    return outcome;
}

std::string_view program_run_reason(ProgramRun run) {
    switch (run) {
        case ProgramRun::ran:
        case ProgramRun::ended_by_user:
            return "";
        case ProgramRun::no_program:
            return "The execution command names no program.";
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
