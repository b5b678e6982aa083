// The player walks the hierarchy as the user does: each screen is one call,
// and choosing a called item calls that item's screen, so Escape comes back
// to the calling screen by returning. A key holds at most 101 digits, so
// the calls go no deeper than that.

#include "player/player.hpp"

#include <optional>
#include <set>
#include <utility>

#include "context/designer.hpp"
#include "context/display_session.hpp"
#include "driver/font.hpp"
#include "player/button_screen.hpp"
#include "player/play_entries.hpp"
#include "player/play_navigation.hpp"
#include "player/played_application.hpp"
#include "player/player_dialogs.hpp"
#include "player/program_command.hpp"
#include "player/program_screen.hpp"
#include "viewer/command_loop.hpp"
#include "viewer/view_item.hpp"

namespace vod {
namespace {

// Each play method shows one screen and returns to mean "back", so the call stack is the path from
// the Main Screen. The application stays unchanged during the run; what a screen offers is worked
// out from it again at each showing.
class Player {
public:
    Player(Designer& designer, PlayedApplication application, PlayPlace place)
        : d_(designer), application_(std::move(application)), place_(place) {}

    void play_main_screen() { play_buttons(PlayScreen::main_screen, "Main Screen", "0"); }

private:
    // The called items of a calling item; those left out are told about
    // once a run, on a cleared screen before the calling item's own.
    CallingItemEntries entries_of(std::string_view key) {
        CallingItemEntries called = play_entries(application_, key);
        std::size_t new_ones = 0;
        // insert() tells whether the key was new. If two called items are left out, the first
        // showing counts 2 and gives the message; when the screen is shown again it counts 0 and
        // stays quiet.
        for (const std::string& left_out : called.left_out)
            if (reported_.insert(left_out).second) ++new_ones;
        if (new_ones > 0) {
            d_.driver.clear_rows(0);
            left_out_message(d_.screen, new_ones);
        }
        return called;
    }

    // Returns once the user has left the entry's screen, so a caller only has to go round its loop
    // to show its own screen again.
    void play(const PlayEntry& entry) {
        switch (entry.kind) {
            case EntryKind::viewable_item:
                play_viewable_item(entry);
                break;
            case EntryKind::menu:
                play_buttons(PlayScreen::menu, entry.node.name, entry.node.key);
                break;
            case EntryKind::external_program:
                play_program(entry);
                break;
        }
    }

    void play_buttons(PlayScreen kind, const std::string& title, const std::string& key) {
        // Declared outside the loop, so each showing during this visit gets the same state, also
        // after coming back from a called item. Another visit to the menu starts with a new one.
        ButtonScreenState state;
        for (;;) {
            const CallingItemEntries called = entries_of(key);
            const ButtonScreenChoice choice = run_button_screen(d_, title, called.entries, state);
            const PlayInput input =
                choice.input == ButtonScreenInput::chose ? PlayInput::chose : PlayInput::leave;
            switch (play_move(kind, input)) {
                case PlayMove::descend:
                    // The choice is an index into the list the screen was given, which leaves out
                    // the unplayable items. `called` must live through the nested call, since the
                    // entry is passed on by reference.
                    play(called.entries.at(choice.entry));
                    break;
                case PlayMove::ask_to_leave: {
                    // The answer goes through the same table as a second input. Any move but `end`
                    // falls out of the switch, and the loop shows the screen again.
                    const PlayInput answer = ask_before_leaving(d_.screen) == LeaveAnswer::leave
                                                 ? PlayInput::leave_confirmed
                                                 : PlayInput::leave_refused;
                    if (play_move(kind, answer) == PlayMove::end) return;
                    break;
                }
                // From a menu this resumes the loop of the calling screen; from the Main Screen it
                // ends play_main_screen, and with it the run.
                case PlayMove::back:
                case PlayMove::end:
                    return;
                case PlayMove::stay:
                case PlayMove::run_program:
                    break;
            }
        }
    }

    void play_viewable_item(const PlayEntry& entry) {
        for (;;) {
            const CallingItemEntries called = entries_of(entry.node.key);
            // One target is added for each entry, in the same order, so the viewer's `chosen`
            // index also fits called.entries. Skipping an entry here would make a hotspot call the
            // wrong item.
            std::vector<PlayTarget> targets;
            for (const PlayEntry& e : called.entries)
                targets.push_back(PlayTarget{hotspot_of(e.node), e.actuation_char});
            ViewerPlay play_state{targets, std::nullopt};
            // Set on every pass, not once before the loop: a descent into another viewable item
            // leaves that item's record here.
            d_.current_item_record = entry.item;
            ViewOptions options;
            options.play = &play_state;
            view_item(d_, nullptr, options);
            const PlayInput input = play_state.chosen ? PlayInput::chose : PlayInput::leave;
            if (play_move(PlayScreen::viewable_item, input) != PlayMove::descend) return;
            play(called.entries.at(*play_state.chosen));
        }
    }

    // Has no loop of its own: whether the program ran, failed or was declined, control goes back
    // to the calling screen, which is then shown again.
    void play_program(const PlayEntry& entry) {
        const PlayInput input =
            run_program_screen(d_, entry.node.name, entry.node.command) == ProgramScreenAnswer::run
                ? PlayInput::run
                : PlayInput::leave;
        if (play_move(PlayScreen::external_program, input) != PlayMove::run_program) return;
        // Tested only after the user chose to run, so the program's screen and its command are
        // shown in a browser page too.
        if (!place_.runs_programs) {
            d_.driver.clear_rows(0);
            desktop_only_message(d_.screen);
            return;
        }
        const CellCorners running = show_program_running(d_, entry.node.name);
        // Paired with take_display_back below. Nothing between the two returns, and a return added
        // there would leave the display lent.
        d_.driver.lend_display();
        // Waits here until the program has ended. The lambda hands each question to the driver,
        // whose true answer makes the program be asked to end.
        const ProgramOutcome outcome = run_program_command(
            entry.node.command,
            [this](int timeout_ms) { return d_.driver.interrupt_requested(timeout_ms); });
        d_.driver.close_window(running);
        d_.driver.take_display_back();
        // What the player shows next is drawn anew.
        if (outcome.run != ProgramRun::ran && outcome.run != ProgramRun::ended_by_user) {
            // Only a program that did not run gets a message. One that ran gets none, whatever its
            // exit status, nor does one the user ended.
            d_.driver.clear_rows(0);
            program_not_run_message(d_.screen, outcome);
        }
    }

    // A reference: the Designer must outlive the player, as it does in run_player.
    Designer& d_;
    PlayedApplication application_;
    PlayPlace place_;
    std::set<std::string> reported_;  // keys of the called items told as left out
};

}  // namespace

int run_player(Driver& driver, const std::string& id, const std::vector<std::string>& args,
               std::ostream& err, PlayPlace place) {
    Designer d(driver);
    d.program = split_program_path(own_executable_path(args.empty() ? "vod" : args[0]));
    // Returns before the display is started, so there is nothing to end on this path.
    if (const std::optional<int> failed = prepare_area_list(d, err)) return *failed;
    if (args.size() > 1) err << "Ignoring extra characters in command.\n";
    d.application_id = id;

    // The files are read before the display starts, but a failure is told only afterwards, because
    // its message box needs the display.
    LoadedApplication loaded = load_played_application(id);
    start_designer_display(d);
    driver.set_display_title(title_text(id));
    int status = 0;
    if (loaded.status == ApplicationLoad::loaded) {
        // The application is moved out of `loaded`; from here on only the player's copy may be
        // used.
        Player player(d, std::move(loaded.application), place);
        player.play_main_screen();
    } else {
        const UnplayableText text = unplayable_text(loaded.status, id);
        err << "vod: " << text.error_line << "\n";
        unplayable_message(d.screen, text);
        status = 1;
    }
    // Both branches come here, so the display is ended also when the application could not be
    // played.
    end_designer_display(d);
    return status;
}

}  // namespace vod
