/*
 * Shows the message boxes that stop everything until the user answers. Each takes a block for the
 * box, opens it with three lines, waits for a command and closes it. message_box is the common
 * path, and the read, write and access dialogs only choose its texts. When no block can be had,
 * the out-of-memory dialog takes the box's place; it alone goes on without a block, and a flag on
 * the screen keeps it from starting inside itself. Opening a box changes the driver's image
 * buffer, so dialogs given a caller's buffer name that one again at the end.
 */
#include "screen/dialogs.hpp"

#include <array>

#include "driver/keys.hpp"
#include "screen/button_codes.hpp"
#include "screen/screen_wait.hpp"

namespace vod {
namespace {

constexpr std::string_view press_escape = "(Press ESCAPE to continue.)";
constexpr std::uint8_t escape_code = button_code::escape_button;
constexpr std::uint8_t continue_code = button_code::continue_button;

// When there is no buffer to name, the driver's setting is left as it is.
void name_caller_buffer(ScreenLayer& screen, const CallerBuffer& buffer) {
    if (buffer) screen.driver.set_image_buffer(*buffer);
}

// Opens the standard box with its three lines. Returns the box's block, or
// null when it could not be allocated (the out-of-memory dialog has then
// been shown).
BlockPtr open_standard_box(ScreenLayer& screen, const CallerBuffer& buffer,
                           const MessageLines& lines) {
    const Geometry& g = screen.geometry;
    // The first factor is the box's width, so C must be above 26: a negative width would become a
    // huge size in the cast. The cast comes first so that the whole product is worked out in
    // std::size_t. For C = 80 it is 54 * P * 56, or 3024 * P.
    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 26) * g.P * 56);
    if (!block) {
        out_of_memory_dialog(screen, buffer);
        return nullptr;
    }
    open_box_with_lines(screen, block, lines);
    // The caller holds the block until the box is closed.
    return block;
}

void close_standard_box(ScreenLayer& screen, const CallerBuffer& buffer) {
    // The box is closed first, while its own block is still the named buffer, and only then does
    // the caller's buffer take over.
    screen.driver.close_box(message_box_geometry(screen.geometry));
    name_caller_buffer(screen, buffer);
}

// Two lines for each kind of fault; the third line of the box is press_escape in all of them. The
// views point at string literals, so they stay valid after file_texts returns.
struct FileTexts {
    std::string_view read_first, read_second;
    std::string_view write_first, write_second;
    std::string_view access_first, access_second;
};

FileTexts file_texts(FileKind kind) {
    switch (kind) {
        case FileKind::item:
            return {"Unable to read viewable item file",   "information.",
                    "Unable to write viewable item file",  "information.",
                    "Unable to access viewable item file", "information."};
        case FileKind::hierarchy:
            return {"Unable to read hierarchy file",   "information.",
                    "Unable to write hierarchy file",  "information.",
                    "Unable to access hierarchy file", "information."};
        // Reports and pictures have empty write texts. file_fault_dialog does not ask for them,
        // and a new caller of write_error_dialog must not either.
        case FileKind::report:
            return {"Unable to read report file.",   " ", "", "",
                    "Unable to access report file.", " "};
        case FileKind::pcx:
            return {"Unable to read .PCX file.", " ", "", "", "Unable to access .PCX file.", " "};
    }
    return {};
}

}  // namespace

// Opening and closing both take the box from here, so they agree on the area. The width leaves 13
// columns for each side, 54 for C = 80, and the 7 rows run from three above the middle row to
// three below it.
CellBox message_box_geometry(const Geometry& g) {
    return CellBox{g.middle_row() - 3, 13, g.C - 26, 7};
}

// The block is named before the box is opened, because the driver uses the named buffer to keep
// the screen under the box. The block may be null. The lines take the middle three of the seven
// rows.
void open_box_with_lines(ScreenLayer& screen, const BlockPtr& block, const MessageLines& lines) {
    const Geometry& g = screen.geometry;
    screen.driver.set_image_buffer(block);
    screen.driver.open_message_box(message_box_geometry(g));
    screen.driver.write_text(g.middle_row() - 1, 23, lines.first);
    screen.driver.write_text(g.middle_row(), 23, lines.second);
    screen.driver.write_text(g.middle_row() + 1, 23, lines.third);
}

// Returns only when the box is to be closed; the closing itself is left to the caller. `closes`
// decides what counts as an answer.
void run_escape_button(ScreenLayer& screen, EscapeCloses closes) {
    static constexpr BarButton escape_button[] = {{" Escape ", escape_code}};
    WaitPlan plan;
    plan.bar = escape_button;
    plan.focus_first = true;
    plan.outside =
        closes == EscapeCloses::as_standard ? OutsidePress::closes_box : OutsidePress::ignored;
    for (;;) {
        const Command command = wait_for_command(screen, plan);
        if (closes == EscapeCloses::key_or_button_only) {
            // Enter choosing the focused button does not count.
            if (command.source == CommandSource::area &&
                (command.code == scan::escape || command.code == escape_code))
                break;
            continue;
        }
        // The source is not looked at here, so Enter counts both as a key and as the choice of the
        // focused button.
        if (command.code == scan::escape || command.code == scan::enter ||
            command.code == escape_code)
            break;
    }
}

void message_box(ScreenLayer& screen, const CallerBuffer& buffer, const MessageLines& lines) {
    BlockPtr block = open_standard_box(screen, buffer, lines);
    // The out-of-memory dialog has already been shown in place of this message, so nothing is open
    // that would need closing.
    if (!block) return;
    run_escape_button(screen);
    close_standard_box(screen, buffer);
}

void out_of_memory_dialog(ScreenLayer& screen, const CallerBuffer& buffer) {
    const MessageLines lines{"Insufficent memory to execute requested", "action.", press_escape};
    // A second shortage while this dialog is up returns at once, without a message. The flag stays
    // set through the wait and the closing, and is cleared last.
    if (screen.in_out_of_memory_dialog) return;
    screen.in_out_of_memory_dialog = true;
    const Geometry& g = screen.geometry;
    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 26) * g.P * 56);
    // Without a block of its own the box is still shown: the driver keeps
    // the screen under a box opened with no buffer named, so the message is
    // never lost to the very shortage it reports.
    open_box_with_lines(screen, block, lines);
    run_escape_button(screen);
    close_standard_box(screen, buffer);
    screen.in_out_of_memory_dialog = false;
}

void read_error_dialog(ScreenLayer& screen, const CallerBuffer& buffer, FileKind kind) {
    const FileTexts t = file_texts(kind);
    message_box(screen, buffer, {t.read_first, t.read_second, press_escape});
}

void write_error_dialog(ScreenLayer& screen, const CallerBuffer& buffer, FileKind kind) {
    const FileTexts t = file_texts(kind);
    message_box(screen, buffer, {t.write_first, t.write_second, press_escape});
}

void access_error_dialog(ScreenLayer& screen, const CallerBuffer& buffer, FileKind kind) {
    const FileTexts t = file_texts(kind);
    message_box(screen, buffer, {t.access_first, t.access_second, press_escape});
}

// Turns a file error into its dialog, or into none: the end of a file is no fault to report.
void file_fault_dialog(ScreenLayer& screen, const CallerBuffer& buffer, FileKind kind,
                       FileError error) {
    switch (error) {
        case FileError::end_of_file:
            return;
        case FileError::read_error:
            read_error_dialog(screen, buffer, kind);
            return;
        case FileError::write_error:
            // Pictures and reports are only read: they have no write dialog.
            if (kind == FileKind::item || kind == FileKind::hierarchy)
                write_error_dialog(screen, buffer, kind);
            return;
        // A file that is not regular or not open gets the same message as one that cannot be
        // accessed.
        case FileError::access_error:
        case FileError::not_regular:
        case FileError::not_open:
            access_error_dialog(screen, buffer, kind);
            return;
    }
}

void reopen_failure_dialog(ScreenLayer& screen, ReopenKind kind) {
    static constexpr std::array<MessageLines, 4> texts{{
        {"Unable to access the viewable item", "file.", press_escape},
        {"Unable to access the hierarchy file.", " ", press_escape},
        {"Unable to access the application", "file.", press_escape},
        {"Unable to close the application.", "File specifications may be corrupt.", press_escape},
    }};
    // The kind's value is the index, so the texts must stand in the order of ReopenKind's values,
    // and a new kind needs a new entry here.
    const MessageLines& lines = texts[static_cast<std::size_t>(kind)];
    const Geometry& g = screen.geometry;
    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 26) * g.P * 56);
    if (!block) {
        // This function is given no caller's buffer, so it passes a null one.
        out_of_memory_dialog(screen, caller(nullptr));
        return;
    }
    open_box_with_lines(screen, block, lines);
    run_escape_button(screen);
    // Closes the box directly instead of through close_standard_box, as there is no caller's
    // buffer to name again.
    screen.driver.close_box(message_box_geometry(g));
}

AbandonAnswer abandon_changes_confirmation(ScreenLayer& screen, const CallerBuffer& buffer) {
    // Done before the box is tried, so the bar is cleared also when the box cannot be opened.
    screen.clear_button_bar();
    BlockPtr block = open_standard_box(
        screen, buffer,
        {"Additions or changes have been made.", "Press CONTINUE to abandon changes.",
         "Press ESCAPE to return to previous screen."});
    // Without a box the changes are kept: staying is the answer that loses
    // nothing.
    if (!block) return AbandonAnswer::stay;
    static constexpr BarButton buttons[] = {{"Continue", continue_code}, {" Escape ", escape_code}};
    // Enter must mean "stay" although "Continue" has the focus: listed as a
    // hot key it arrives as its own code instead of choosing the button.
    screen.add_hot_key('\r', scan::enter);
    WaitPlan plan;
    plan.bar = buttons;
    plan.focus_first = true;
    // Only the code of "Continue" changes this. The codes for Escape, Enter and " Escape " leave
    // the loop with the answer as it is, and others are waited past.
    AbandonAnswer answer = AbandonAnswer::stay;
    for (;;) {
        const Command command = wait_for_command(screen, plan);
        if (command.code == continue_code) {
            answer = AbandonAnswer::abandon;
            break;
        }
        if (command.code == scan::escape || command.code == scan::enter ||
            command.code == escape_code)
            break;
    }
    // Must match the call that added the key, or Enter would keep its special meaning on later
    // screens. The loop is left by break, not return, so that this line and the closing are
    // reached.
    screen.remove_hot_key('\r', scan::enter);
    close_standard_box(screen, buffer);
    return answer;
}

}  // namespace vod
