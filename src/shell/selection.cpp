/*
 * Runs the application ID box as a loop: each wait yields a code, and the code decides what
 * happens to the ID held in `Designer::application_id`. Continuing closes the box, hands control
 * to the main menu and opens the box again afterwards; a derivation that made its files continues
 * the same way. The applications list is built from the ".kvv" files of the directory, and a
 * choice goes into the string that the caller passed.
 */
#include "shell/selection.hpp"

#include <string_view>

#include "driver/keys.hpp"
#include "os/application_id.hpp"
#include "os/directory.hpp"
#include "screen/button_codes.hpp"
#include "screen/dialogs.hpp"
#include "screen/list_window.hpp"
#include "screen/screen_wait.hpp"
#include "shell/derivation.hpp"
#include "shell/main_menu.hpp"

namespace vod {
namespace {

constexpr std::uint8_t code_continue = button_code::continue_button;
constexpr std::uint8_t code_derive = 0x82;
constexpr std::uint8_t code_search = 0x83;
constexpr std::uint8_t code_quit = 0x84;
constexpr std::uint8_t code_escape = button_code::escape_button;
constexpr std::uint8_t code_entry = 0xFF;

// Opening and closing must name the same box, so both take it from here.
CellBox id_box_geometry(const Geometry& g) {
    return CellBox{g.middle_row() - 2, 5, g.C - 10, 5};
}

// One rectangle serves as the drawn frame and as the pointing area of the entry, so a press inside
// the visible frame gives `code_entry`.
PixelRect id_frame(const ScreenLayer& s) {
    const int R = s.geometry.R;
    return PixelRect{s.pixel(23) - 1, s.pixel(R / 2) - 2, s.pixel(32) + 1, s.pixel(R / 2 + 1) + 1};
}

// Answers null, with the dialog shown and nothing drawn, when there is no memory. The block goes
// to the driver before the panel is opened, and the caller must keep it until `close_id_box`.
BlockPtr open_id_box(Designer& d) {
    const Geometry& g = d.screen.geometry;
    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 10) * g.P * 40);
    if (!block) {
        out_of_memory_dialog(d.screen, caller(nullptr));
        return nullptr;
    }
    d.driver.set_image_buffer(block);
    d.driver.open_panel(id_box_geometry(g));
    d.driver.write_text(g.middle_row(), 7, "Application ID:");
    d.driver.draw_frame(id_frame(d.screen));
    d.driver.write_text(g.middle_row(), 23, d.application_id);
    return block;
}

void close_id_box(Designer& d, BlockPtr& block) {
    // Null means that no box is open, which makes the last call in `select_application` harmless
    // after a failed reopening.
    if (!block) return;
    d.driver.close_box(id_box_geometry(d.screen.geometry));
    block.reset();
}

bool application_exists() {
    return !find_files_with_extension(".kvv").empty();
}

// The names of the applications in the current directory, each with its
// terminating zero, in one growing block; nothing (after the out-of-memory
// dialog) when the block cannot grow.
struct ApplicationNames {
    BlockPtr block;
    int count = 0;
    std::span<const char> text() const {
        return {reinterpret_cast<const char*>(block->data()), block->size()};
    }
    // The name with that number; the first name is number 1.
    std::string name(int entry) const {
        // For "AB", zero, "CD", zero and entry 2, the first pass finds the zero at 2 and drops
        // three characters; the second returns "CD". A number outside the list gives an empty
        // string.
        std::string_view rest(text().data(), text().size());
        for (int i = 1; i <= count && !rest.empty(); ++i) {
            const std::size_t end = rest.find('\0');
            if (i == entry) return std::string(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        return {};
    }
};

std::optional<ApplicationNames> application_names(Designer& d) {
    ApplicationNames names{allocate_block(0), 0};
    if (!names.block) {
        out_of_memory_dialog(d.screen, caller(nullptr));
        return std::nullopt;
    }
    for (const std::string& file : find_files_with_extension(".kvv")) {
        const std::string id = file.substr(0, file.find('.'));
        // An ID holds at most 8 characters: a longer name cannot be one.
        if (id.empty() || id.size() > 8) continue;
        const std::size_t at = names.block->size();
        // After "AB" `at` is 3, so "CD" grows the block to 6 bytes and is copied to offset 3, with
        // one byte left for its terminator. The copy asks for `data()` anew because growing may
        // move the block.
        if (!names.block->reallocate(at + id.size() + 1)) {
            out_of_memory_dialog(d.screen, caller(nullptr));
            return std::nullopt;
        }
        std::copy(id.begin(), id.end(), names.block->data() + at);
        ++names.count;
    }
    return names;
}

}  // namespace

bool id_refused(Designer& d, const std::string& id, const BlockPtr& id_box) {
    const IdRefusal refusal = application_id_refusal(id);
    // The entry holds at most 8 characters and takes no control character;
    // an ID from the command line is checked for both before it gets here.
    if (refusal == IdRefusal::none || refusal == IdRefusal::empty) return false;
    message_box(d.screen, caller(id_box),
                {"Kalvio application IDs can not contain",
                 refusal == IdRefusal::spaces ? "spaces." : "path separators.",
                 "Press ESCAPE to reenter the application ID."});
    return true;
}

void pick_application(Designer& d, std::string& destination) {
    const Geometry& g = d.screen.geometry;
    const CellCorners window{0, g.middle_col(), 7, g.middle_col() + g.C / 4 - 1};
    // Declared outside the lambda because the chosen number is looked up in these same names after
    // the list has returned.
    std::optional<ApplicationNames> names;
    const ListWindowChoice choice = run_list_window(
        d.screen, window, " Applications ", code_escape, [&]() -> std::optional<ListResult> {
            names = application_names(d);
            if (!names) return std::nullopt;
            return run_names_list(d.screen, names->text(), names->count, window);
        });
    if (choice.picked && names) {
        const std::string chosen = names->name(choice.entry);
        if (!chosen.empty()) destination = chosen;
    }
}

void select_application(Designer& d) {
    ScreenLayer& screen = d.screen;
    Driver& driver = d.driver;
    const Geometry& g = screen.geometry;

    // Stays null in a spawned run, which goes to the main menu first; the box is then opened on
    // the way back.
    BlockPtr id_box;
    if (!d.spawned) {
        id_box = open_id_box(d);
        if (!id_box) return;
    }
    bool field_mode = true;
    // Makes the next turn act as "Continue" without waiting; it is cleared when used, so later
    // turns wait again.
    bool continue_pending = d.spawned || d.open_at_start;
    // The focus stays on the button chosen last, also when the number of
    // buttons has changed; it starts on "  Quit  ".
    BarFocus focus;
    if (d.open_at_start) {
        // As if the ID had been typed and "Continue" chosen on the bar.
        field_mode = false;
        focus.chose(3, 4);
    }
    bool quit = false;
    while (!quit) {
        int code = 0;
        if (continue_pending) {
            continue_pending = false;
            code = code_continue;
        } else {
            static constexpr BarButton four[] = {{" Derive ", code_derive},
                                                 {" Search ", code_search},
                                                 {"Continue", code_continue},
                                                 {"  Quit  ", code_quit}};
            const WaitArea entry_area{id_frame(screen), code_entry, false};
            WaitSpec spec;
            // Without an application there is nothing to derive from or search, so the first two
            // buttons are dropped. The directory is asked before each wait, so the bar follows
            // files made in the meantime.
            spec.bar = std::span<const BarButton>(four).subspan(application_exists() ? 0 : 2);
            spec.bar_focus = &focus;
            spec.areas = std::span<const WaitArea>(&entry_area, 1);
            spec.focus = field_mode ? WaitFocus::rest : WaitFocus::bar;
            spec.rest = entry_wait(g.middle_row(), 23, 31, d.application_id, 0, 3);
            code = wait_for_command(screen, spec).code;
        }

        switch (code) {
            case scan::tab:
                // A refused ID keeps the focus where it is.
                if (!id_refused(d, d.application_id, id_box)) field_mode = !field_mode;
                break;
            case code_entry:
                field_mode = true;
                break;
            case code_derive:
                // The ID is checked first, since it names the files that the derivation would
                // make.
                if (!id_refused(d, d.application_id, id_box) &&
                    derive_application(d, id_box) == Derivation::made)
                    continue_pending = true;
                break;
            case code_search:
                pick_application(d, d.application_id);
                // Clears columns 23 to 31, so that a short ID leaves no tail of a longer one.
                driver.clear_area(g.middle_row(), 23, 9, 1);
                if (!field_mode) driver.write_text(g.middle_row(), 23, d.application_id);
                break;
            case code_continue:
                if (!id_refused(d, d.application_id, id_box)) {
                    // The box must be gone before the menu draws its window. If it cannot be
                    // opened again there is nothing left to enter an ID in, so the loop ends.
                    close_id_box(d, id_box);
                    main_menu(d);
                    id_box = open_id_box(d);
                    if (!id_box) quit = true;
                } else if (!id_box) {
                    // A started-again run whose ID is refused: the user
                    // needs the ID box to put it right.
                    id_box = open_id_box(d);
                    if (!id_box) quit = true;
                }
                break;
            case code_quit:
                quit = true;
                break;
            default:
                break;
        }
    }
    close_id_box(d, id_box);
}

}  // namespace vod
