#pragma once
// The screen of a calling item whose called items are shown as buttons: the
// Main Screen and every menu. A framed window with the calling item's name
// as its title holds the buttons (button_layout.hpp), the " Escape " button
// stands on the bar row below it. A button is worked by a click, by its
// actuation character in either case, or by the cursor keys and Enter; Tab
// moves the focus between the buttons and the bar, as on the designer's
// menus.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "context/designer.hpp"
#include "player/button_layout.hpp"
#include "player/play_entries.hpp"
#include "screen/screen_wait.hpp"

namespace vod {

namespace player_code {
inline constexpr std::uint8_t button_grid = 0xA0;   // a press on the buttons' area
inline constexpr std::uint8_t first_button = 0xA1;  // the buttons by position: A1h, A2h, ...
}  // namespace player_code

enum class ButtonScreenInput { none, chose, leave, toggle_focus };

struct ButtonScreenChoice {
    ButtonScreenInput input = ButtonScreenInput::none;
    std::size_t entry = 0;  // chose: which one
};

// What a command of the screen's wait means.
ButtonScreenChoice button_screen_choice(const Command& command, const ButtonLayout& layout,
                                        std::span<const PlayEntry> entries);

// The hot keys for the entries' actuation characters: each printable one
// once, a letter in both cases, listed by character (scan code 0) so that
// it comes from whichever key types it.
std::vector<KeyPair> actuation_keys(std::span<const PlayEntry> entries);

// The first entry whose actuation character is `character` (letters
// without regard to case).
std::optional<std::size_t> entry_for_character(std::span<const PlayEntry> entries,
                                               std::uint8_t character);

// What the screen keeps between its waits while the player stays on it.
struct ButtonScreenState {
    BarFocus buttons_focus{};
    bool focus_on_buttons = true;
};

// Shows the screen and waits until a button is chosen or the user leaves.
ButtonScreenChoice run_button_screen(Designer& designer, std::string_view title,
                                     std::span<const PlayEntry> entries, ButtonScreenState& state);

}  // namespace vod
