#pragma once
// The keys of a browser page -> the (character, scan code) pairs a PC
// keyboard BIOS reports, through the mapping the window shares
// (driver/key_mapping.hpp): a
// page's key event names the key's position (KeyboardEvent.code, such as
// "KeyA" or "ArrowUp") and what it gives in the current layout
// (KeyboardEvent.key, such as "a", "A" or "Home"). The position becomes the
// window's scan code, the text the window's text event, so that a key means
// in the page what it means in the window.

#include <optional>
#include <string_view>
#include <vector>

#include "driver/key_mapping.hpp"
#include "driver/keys.hpp"

namespace vod {

struct PageKey {
    std::string_view code;  // KeyboardEvent.code
    std::string_view key;   // KeyboardEvent.key
    bool shift = false;
    bool ctrl = false;
    bool alt = false;  // Alt itself, not AltGr
    bool repeat = false;
};

// The key position of a page's key code; unknown for the codes it has no
// key for.
KeyPosition position_of_page_code(std::string_view code);

// Joins a page's key presses and releases into pairs, as the window's
// KeyTranslator joins its key and text events.
class PageKeyTranslator {
public:
    struct Result {
        std::vector<KeyPair> pairs;
        bool used = false;  // the player reads this key: the browser must leave it alone
    };
    Result key_down(const PageKey& key);
    Result key_up(const PageKey& key);
    // The page has lost the keyboard (its window was left, or hidden): the
    // keys held now are released where the page cannot see it, so none
    // counts as held any longer (Alt left for another window is not the
    // Alt key when it comes up).
    void release_all();

private:
    KeyTranslator keys_;
};

// Whether a key is the page's own full-screen key: F11, or Alt+Enter as in
// the window.
bool is_full_screen_key(const PageKey& key);

// Whether a key is one of the browser's own that a page must leave to it:
// reload (F5, Ctrl+R), close the tab (Ctrl+W), the address bar (Ctrl+L) and
// a new tab (Ctrl+T), with or without Shift. A letter is the one the layout
// types, as the browser reads it, or the key's position on a layout that
// types no Latin letter.
[[nodiscard]] bool is_browser_shortcut(const PageKey& key);

}  // namespace vod
