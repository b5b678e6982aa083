#include "player/button_screen.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "driver/keys.hpp"
#include "player/icon_picture.hpp"
#include "screen/button_codes.hpp"

namespace vod {
namespace {

// Folds the letters a to z only; other bytes, accented letters among them, must match exactly.
std::uint8_t folded(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// The value 0, which stands for no actuation character, is refused here too.
bool listable(std::uint8_t c) {
    // Control characters would stand for Tab, Enter or Escape.
    return c >= 0x20 && c != 0x7F;
}

struct ButtonPlace {
    int row = 0;
    int col = 0;
};

// The cell where button `i` has its caption begin. It must use the same arithmetic as
// button_at_cell, or a press would choose another button than the one drawn there.
ButtonPlace place_of(const ButtonLayout& layout, std::size_t i) {
    const ButtonBar& b = layout.bar;
    const int index = static_cast<int>(i);
    return ButtonPlace{b.row + (index / b.per_row) * (1 + b.row_gap),
                       b.col + (index % b.per_row) * b.pitch};
}

// The button area in run_button_screen ends at R - 6 and C - 3, two cells inside these corners, so
// the two must be changed together.
CellCorners window_corners(const Geometry& g) {
    return CellCorners{0, 0, g.R - 4, g.C - 1};
}

// The room an icon may take: as wide as a long caption, a few rows high.
PixelPoint icon_room(const Geometry& g) {
    // Screens of 43 rows or more allow an icon twice as high.
    return PixelPoint{128, g.R >= 43 ? 64 : 32};
}

// What a button is called for those who cannot see it: its whole caption,
// or, where that has nothing to read (a name of blanks under an icon), the
// item or node it calls.
std::string spoken_name(const PlayEntry& e) {
    if (e.caption.find_first_not_of(' ') != std::string::npos) return e.caption;
    if (e.kind == EntryKind::viewable_item && !e.item.item_path.empty()) return e.item.item_path;
    return e.node.key;
}

}  // namespace

std::optional<std::size_t> entry_for_character(std::span<const PlayEntry> entries,
                                               std::uint8_t character) {
    if (character == 0) return std::nullopt;
    // When two entries share a character, the first in the list wins and the later one can be
    // reached only by pointer or by cursor keys.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].actuation_char != 0 &&
            folded(entries[i].actuation_char) == folded(character))
            return i;
    return std::nullopt;
}

std::vector<KeyPair> actuation_keys(std::span<const PlayEntry> entries) {
    std::vector<KeyPair> keys;
    auto add = [&keys](std::uint8_t c) {
        const KeyPair key{c, 0};
        // Entries sharing a letter, or using it in different cases, would list a key twice: 'p'
        // and 'P' together still give just two keys.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    };
    for (const PlayEntry& e : entries) {
        const std::uint8_t c = e.actuation_char;
        if (!listable(c)) continue;
        add(c);
        if (c >= 'a' && c <= 'z') add(static_cast<std::uint8_t>(c - 'a' + 'A'));
        if (c >= 'A' && c <= 'Z') add(static_cast<std::uint8_t>(c - 'A' + 'a'));
    }
    return keys;
}

// Fixed codes are tested before typed characters, so Escape and Tab keep their meaning whatever
// the entries use. A command that fits nothing gives `none`, on which run_button_screen waits
// again.
ButtonScreenChoice button_screen_choice(const Command& command, const ButtonLayout& layout,
                                        std::span<const PlayEntry> entries) {
    const int code = command.code;
    if (code == scan::escape || code == button_code::escape_button)
        return {ButtonScreenInput::leave, 0};
    if (code == scan::tab) return {ButtonScreenInput::toggle_focus, 0};
    // The reverse of the numbering in run_button_screen: code A3h is entry 2. The upper limit
    // keeps the index within the entries.
    if (code >= player_code::first_button &&
        code < player_code::first_button + static_cast<int>(entries.size()))
        return {ButtonScreenInput::chose,
                static_cast<std::size_t>(code - player_code::first_button)};
    if (code == player_code::button_grid) {
        // The pointer is given in pixels and the layout in cells. The pressed area also covers the
        // blanks between buttons; a press there finds no button and ends as `none`.
        const std::optional<int> at = button_at_cell(layout, command.pointer.y_px / cell_size_px,
                                                     command.pointer.x_px / cell_size_px);
        if (at && *at >= 0 && static_cast<std::size_t>(*at) < entries.size())
            return {ButtonScreenInput::chose, static_cast<std::size_t>(*at)};
        return {};
    }
    if (command.key.character != 0)
        if (const auto entry = entry_for_character(entries, command.key.character))
            return {ButtonScreenInput::chose, *entry};
    return {};
}

ButtonScreenChoice run_button_screen(Designer& designer, std::string_view title,
                                     std::span<const PlayEntry> entries, ButtonScreenState& state) {
    ScreenLayer& screen = designer.screen;
    Driver& driver = designer.driver;
    const Geometry& g = screen.geometry;
    const CellCorners corners = window_corners(g);

    // The icons are read once for the stay on this screen.
    const PixelPoint room = icon_room(g);
    std::vector<std::optional<IconPicture>> icons;
    LayoutRequest request;
    request.count = static_cast<int>(entries.size());
    request.area = ButtonArea{2, g.R - 6, 2, g.C - 3};
    for (const PlayEntry& e : entries) {
        request.longest_caption =
            std::max(request.longest_caption,
                     static_cast<int>(caption_with_mark(e.caption, e.actuation_char).size()));
        icons.push_back(e.icon_path.empty() ? std::nullopt
                                            : load_icon(e.icon_path, g.P, room.x_px, room.y_px));
        if (icons.back()) {
            request.icon_cols = std::max(
                request.icon_cols, (icons.back()->width_px + cell_size_px - 1) / cell_size_px);
            request.icon_rows = std::max(
                request.icon_rows, (icons.back()->height_px + cell_size_px - 1) / cell_size_px);
        }
    }
    const ButtonLayout layout = layout_buttons(request);
    const int width = layout.width_cols();

    std::vector<std::uint8_t> codes;
    for (std::size_t i = 0; i < entries.size(); ++i)
        codes.push_back(static_cast<std::uint8_t>(player_code::first_button + i));
    const std::vector<KeyPair> keys = actuation_keys(entries);

    driver.clear_rows(0);
    driver.open_window(corners);
    driver.window_title(corners, " " + std::string(title) + " ");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ButtonPlace at = place_of(layout, i);
        const MarkedCaption caption =
            marked_caption(entries[i].caption, entries[i].actuation_char, width);
        driver.draw_marked_button(at.row, at.col, caption.text, width, caption.marked);
        // The icon says what the button is to those who see it, and a cut
        // caption says only part of it; for the others it has its name.
        const bool icon_shown = layout.icon_rows > 0 && icons[i];
        if (icon_shown || layout.cut)
            driver.name_button(at.row, at.col, width, spoken_name(entries[i]),
                               icon_shown ? layout.icon_rows : 0);
        if (icon_shown) {
            const IconPicture& icon = *icons[i];
            // Centred over the caption, standing on it.
            draw_icon(driver, icon,
                      at.col * cell_size_px + (width * cell_size_px - icon.width_px) / 2,
                      at.row * cell_size_px - icon.height_px);
        }
    }
    if (entries.empty()) driver.write_text(2, 2, "No called items.");

    const ButtonBar& b = layout.bar;
    const int caption_rows = b.count > 0 ? (b.count + b.per_row - 1) / b.per_row : 0;
    const WaitArea grid[] = {
        WaitArea{PixelRect{b.col * cell_size_px, (b.row - layout.icon_rows) * cell_size_px,
                           (b.col + b.per_row * b.pitch - 2) * cell_size_px - 1,
                           (b.row + (caption_rows - 1) * (1 + b.row_gap) + 1) * cell_size_px - 1},
                 player_code::button_grid, false}};
    static constexpr BarButton escape_bar[] = {{" Escape ", button_code::escape_button}};
    const ButtonPanel panel{b, codes, &state.buttons_focus};

    ButtonScreenChoice choice;
    while (choice.input == ButtonScreenInput::none ||
           choice.input == ButtonScreenInput::toggle_focus) {
        if (choice.input == ButtonScreenInput::toggle_focus)
            state.focus_on_buttons = !state.focus_on_buttons;
        WaitPlan plan;
        plan.bar = escape_bar;
        plan.focus_first = true;
        if (!entries.empty()) plan.areas = grid;
        plan.key_pairs = keys;
        plan.focus = state.focus_on_buttons && !entries.empty() ? WaitFocus::panel : WaitFocus::bar;
        plan.panel = &panel;
        choice = button_screen_choice(wait_for_command(screen, plan), layout, entries);
    }
    driver.close_window(corners);
    return choice;
}

}  // namespace vod
