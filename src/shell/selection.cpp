#include "shell/selection.hpp"

#include <string_view>

#include "os/directory.hpp"
#include "screen/button_codes.hpp"
#include "screen/dialogs.hpp"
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

CellBox id_box_geometry(const Geometry& g) {
    return CellBox{g.R / 2 - 2, 5, g.C - 10, 5};
}

PixelRect id_frame(const ScreenLayer& s) {
    const int R = s.geometry.R;
    return PixelRect{s.pixel(23) - 1, s.pixel(R / 2) - 2, s.pixel(32) + 1, s.pixel(R / 2 + 1) + 1};
}

BlockPtr open_id_box(Designer& d) {
    const Geometry& g = d.screen.geometry;
    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 10) * g.P * 40);
    if (!block) {
        out_of_memory_dialog(d.screen, caller(nullptr));
        return nullptr;
    }
    d.driver.set_image_buffer(block);
    d.driver.open_panel(id_box_geometry(g));
    d.driver.write_text(g.R / 2, 7, "Application ID:");
    d.driver.draw_frame(id_frame(d.screen));
    d.driver.write_text(g.R / 2, 23, d.application_id);
    return block;
}

void close_id_box(Designer& d, BlockPtr& block) {
    if (!block) return;
    d.driver.close_box(id_box_geometry(d.screen.geometry));
    block.reset();
}

bool application_exists() {
    return !find_files_with_extension(".kvv").empty();
}

// Runs the driver's list over the names in the window; the name of the
// highlighted entry goes to `chosen` and the key that ended the list is
// returned (0 when the list could not be built).
int run_applications_list(Designer& d, const CellCorners& w, std::string& chosen) {
    Driver& driver = d.driver;
    // The names, each with its terminating zero, in one growing block.
    BlockPtr names = allocate_block(0);
    if (!names) {
        out_of_memory_dialog(d.screen, caller(nullptr));
        return 0;
    }
    int count = 0;
    for (const std::string& file : find_files_with_extension(".kvv")) {
        const std::string id = file.substr(0, file.find('.'));
        // An ID holds at most 8 characters: a longer name cannot be one.
        if (id.empty() || id.size() > 8) continue;
        const std::size_t at = names->size();
        if (!names->reallocate(at + id.size() + 1)) {
            out_of_memory_dialog(d.screen, caller(nullptr));
            return 0;
        }
        std::copy(id.begin(), id.end(), names->data() + at);
        ++count;
    }
    const std::span<const char> text(reinterpret_cast<const char*>(names->data()), names->size());
    const ListStorage storage = driver.list_storage_query();
    driver.list_items(text, storage);
    driver.list_options(text, storage);
    driver.list_count(count);
    d.screen.vertical_bar(w.top_row + 2, w.right_col - 1, w.bottom_row, 0);
    driver.list_geometry(w.top_row + 2, w.left_col + 1, w.bottom_row - 1, w.right_col - 2,
                         w.right_col - w.left_col - 3);
    const ListResult result = driver.run_list();
    // The name with that number; the first name is number 1.
    chosen.clear();
    std::string_view rest(text.data(), text.size());
    for (int i = 1; i <= count && !rest.empty(); ++i) {
        const std::size_t end = rest.find('\0');
        if (i == result.entry) {
            chosen.assign(rest.substr(0, end));
            break;
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return result.code;
}

}  // namespace

IdRefusal id_refusal(const std::string& id) {
    if (id.find(' ') != std::string::npos) return IdRefusal::spaces;
    if (id.find_first_of("/\\") != std::string::npos) return IdRefusal::path_separators;
    return IdRefusal::none;
}

bool id_refused(Designer& d, const std::string& id, const BlockPtr& id_box) {
    const IdRefusal refusal = id_refusal(id);
    if (refusal == IdRefusal::none) return false;
    message_box(d.screen, caller(id_box),
                {"Kalvio application IDs can not contain",
                 refusal == IdRefusal::spaces ? "spaces." : "path separators.",
                 "Press ESCAPE to reenter the application ID."});
    return true;
}

void pick_application(Designer& d, std::string& destination) {
    ScreenLayer& screen = d.screen;
    Driver& driver = d.driver;
    const Geometry& g = screen.geometry;
    const BarButton escape_button[] = {{" Escape ", code_escape}};
    screen.draw_bar(escape_button);
    const CellCorners window{0, g.C / 2, 7, g.C / 2 + g.C / 4 - 1};
    driver.open_window(window);
    driver.window_title(window, " Applications ");
    driver.pointer_on();
    bool list_mode = true;
    std::string chosen;
    bool listed = false;
    for (;;) {
        int code = 0;
        if (list_mode) {
            code = run_applications_list(d, window, chosen);
            if (code == 0) break;
            listed = true;
        } else {
            driver.wait_on_button_bar(screen.bar_geometry(1));
            const Event event = driver.read_event();
            code = event.kind == 1 ? event.code : 0x01;
        }
        if (code == 0x01 || code == code_escape) break;
        if (code == 0x1C) {
            if (listed && !chosen.empty()) destination = chosen;
            break;
        }
        if (code == 0x0F) list_mode = !list_mode;
    }
    driver.pointer_off();
    driver.close_window(window);
    screen.clear_button_bar();
    screen.remove_area(0, code_escape);
}

void select_application(Designer& d) {
    ScreenLayer& screen = d.screen;
    Driver& driver = d.driver;
    const Geometry& g = screen.geometry;

    BlockPtr id_box;
    if (!d.spawned) {
        id_box = open_id_box(d);
        if (!id_box) return;
    }
    bool field_mode = true;
    bool continue_pending = d.spawned;
    int last_index = 0;
    int previous_count = 0;
    bool quit = false;
    while (!quit) {
        int code = 0;
        if (continue_pending) {
            continue_pending = false;
            code = code_continue;
        } else {
            const bool exists = application_exists();
            const int n = exists ? 4 : 2;
            static constexpr BarButton four[] = {{" Derive ", code_derive},
                                                 {" Search ", code_search},
                                                 {"Continue", code_continue},
                                                 {"  Quit  ", code_quit}};
            screen.draw_bar(std::span<const BarButton>(four).subspan(exists ? 0 : 2));
            screen.set_area(id_frame(screen), 0, code_entry, false);
            driver.pointer_on();
            if (field_mode) {
                code = driver.line_entry(g.R / 2, 23, 31, d.application_id, 0, 3).code;
            } else {
                // The focus stays on the button chosen last, also when the
                // number of buttons has changed; it starts on "  Quit  ".
                const int focus = last_index + n - previous_count;
                last_index = driver.run_bar_selection(screen.bar_geometry(n), focus);
                previous_count = n;
                const Event event = driver.read_event();
                if (event.kind == 1 || event.kind == 3) {
                    code = event.code;
                } else {
                    static constexpr std::uint8_t by_index[] = {code_derive, code_search,
                                                                code_continue, code_quit};
                    const int index = last_index + (n == 2 ? 2 : 0);
                    if (index >= 1 && index <= 4) code = by_index[index - 1];
                }
            }
            driver.pointer_off();
            screen.clear_button_bar();
            screen.remove_areas({code_continue, code_derive, code_search, code_quit, code_entry});
        }

        switch (code) {
            case 0x0F:
                if (!id_refused(d, d.application_id, id_box)) field_mode = !field_mode;
                break;
            case code_entry:
                field_mode = true;
                break;
            case code_derive:
                if (!id_refused(d, d.application_id, id_box) && derive_application(d, id_box) == 1)
                    continue_pending = true;
                break;
            case code_search:
                pick_application(d, d.application_id);
                driver.clear_area(g.R / 2, 23, 9, 1);
                if (!field_mode) driver.write_text(g.R / 2, 23, d.application_id);
                break;
            case code_continue:
                if (!id_refused(d, d.application_id, id_box)) {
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
