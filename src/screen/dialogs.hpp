#pragma once
// The standard message box and the shared dialogs built on it. A dialog saves
// the screen under its box in a block of its own and restores it on closing.
// Dialogs that take the caller's image buffer name it to the driver again when
// they close; those without one leave the driver's buffer alone.

#include <optional>
#include <string_view>

#include "os/memory.hpp"
#include "os/streams.hpp"
#include "screen/screen_layer.hpp"

namespace vod {

// The caller's image buffer: none (the dialog names no buffer when it closes)
// or a block, possibly null.
using CallerBuffer = std::optional<BlockPtr>;
inline const CallerBuffer no_caller_buffer{};
inline CallerBuffer caller(const BlockPtr& buffer) {
    return CallerBuffer{buffer};
}

struct MessageLines {
    std::string_view first;
    std::string_view second;
    std::string_view third;
};

// The standard message box: three lines, one " Escape " button, closes on
// Escape, Enter, the button, or a click outside every area.
void message_box(ScreenLayer& screen, const CallerBuffer& buffer, const MessageLines& lines);

void out_of_memory_dialog(ScreenLayer& screen, const CallerBuffer& buffer);

enum class FileKind : int { item = 0, hierarchy = 1, report = 4, pcx = 5 };
void read_error_dialog(ScreenLayer& screen, const CallerBuffer& buffer, FileKind kind);
void write_error_dialog(ScreenLayer& screen, const CallerBuffer& buffer, FileKind kind);
void access_error_dialog(ScreenLayer& screen, const CallerBuffer& buffer, FileKind kind);
// The dialog for what a file operation answered: the read dialog for a
// read error, the write dialog for a write error, the access dialog for a
// failed positioning, opening or closing; nothing for end_of_file.
void file_fault_dialog(ScreenLayer& screen, const CallerBuffer& buffer, FileKind kind,
                       FileError error);

enum class ReopenKind : int { item = 0, hierarchy = 1, application = 2, close = 3 };
void reopen_failure_dialog(ScreenLayer& screen, ReopenKind kind);

enum class [[nodiscard]] AbandonAnswer{stay, abandon};
AbandonAnswer abandon_changes_confirmation(ScreenLayer& screen, const CallerBuffer& buffer);

// The box geometry every three-line message uses.
CellBox message_box_geometry(const Geometry& g);

// Names `block` as the image buffer and opens the standard box with its
// three lines. For screens that show a box of the standard layout with an
// input loop of their own.
void open_box_with_lines(ScreenLayer& screen, const BlockPtr& block, const MessageLines& lines);

// How a one-button box may be closed: as the standard box (the Escape key,
// Enter, the button, a press outside every area) or only by the Escape key
// and the button itself.
enum class EscapeCloses { as_standard, key_or_button_only };

// Steps 4 to 6 of the standard box once the box is open and its lines are
// written: the " Escape " button and its wait.
void run_escape_button(ScreenLayer& screen, EscapeCloses closes = EscapeCloses::as_standard);

}  // namespace vod
