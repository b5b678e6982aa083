// The page's keys through the window's mapping: a key means in the page
// what it means in the window, whatever the layout says it types.
#include <gtest/gtest.h>

#include <vector>

#include "driver/web/web_keys.hpp"

namespace vod {
namespace {

struct Case {
    const char* code;
    const char* key;
    bool shift, ctrl, alt;
    std::vector<KeyPair> pairs;
    bool used;
};

TEST(PageKeys, PressesGiveTheWindowsPairs) {
    const Case cases[] = {
        {"KeyA", "a", false, false, false, {{'a', 0x1E}}, true},
        {"KeyA", "A", true, false, false, {{'A', 0x1E}}, true},
        {"KeyA", "a", false, true, false, {{0x01, 0x1E}}, true},
        {"KeyX", "x", false, false, true, {{0, 0x2D}}, true},
        // A French layout: the Q position types "a"; Ctrl with it is Ctrl+A.
        {"KeyQ", "a", false, false, false, {{'a', 0x10}}, true},
        {"KeyQ", "a", false, true, false, {{0x01, 0x10}}, true},
        {"Digit1", "!", true, false, false, {{'!', 0x02}}, true},
        {"Space", " ", false, false, false, {{' ', 0x39}}, true},
        {"Tab", "Tab", false, false, false, {{0x09, 0x0F}}, true},
        {"Enter", "Enter", false, false, false, {{0x0D, 0x1C}}, true},
        {"NumpadEnter", "Enter", false, false, false, {{0x0D, 0x1C}}, true},
        {"Escape", "Escape", false, false, false, {{0x1B, 0x01}}, true},
        {"Backspace", "Backspace", false, false, false, {{0x08, 0x0E}}, true},
        {"ArrowUp", "ArrowUp", false, false, false, {{0, 0x48}}, true},
        {"ArrowLeft", "ArrowLeft", false, true, false, {{0, 0x73}}, true},
        {"PageDown", "PageDown", false, false, false, {{0, 0x51}}, true},
        {"Home", "Home", false, false, false, {{0, 0x47}}, true},
        {"End", "End", false, false, false, {{0, 0x4F}}, true},
        {"F1", "F1", false, false, false, {{0, 0x3B}}, true},
        {"F10", "F10", false, false, false, {{0, 0x44}}, true},
        // Num Lock on: the keypad types digits; off: it moves.
        {"Numpad7", "7", false, false, false, {{'7', 0x47}}, true},
        {"Numpad7", "Home", false, false, false, {{0, 0x47}}, true},
        {"NumpadAdd", "+", false, false, false, {{'+', 0x4E}}, true},
        // Keys the player does not read stay the browser's.
        {"F12", "F12", false, false, false, {}, false},
        {"ShiftLeft", "Shift", true, false, false, {}, false},
        {"Digit1", "1", false, true, false, {}, false},
        {"KeyA", "Dead", false, false, false, {}, true},
    };
    for (const Case& c : cases) {
        PageKeyTranslator keys;
        const auto result = keys.key_down(PageKey{c.code, c.key, c.shift, c.ctrl, c.alt, false});
        EXPECT_EQ(result.pairs, c.pairs) << c.code << " " << c.key;
        EXPECT_EQ(result.used, c.used) << c.code << " " << c.key;
    }
}

TEST(PageKeys, AltPressedAndReleasedAloneIsTheAltKey) {
    PageKeyTranslator keys;
    EXPECT_TRUE(keys.key_down(PageKey{"AltLeft", "Alt", false, false, true, false}).pairs.empty());
    const auto up = keys.key_up(PageKey{"AltLeft", "Alt", false, false, false, false});
    EXPECT_EQ(up.pairs, (std::vector<KeyPair>{{0, 0x38}}));
    EXPECT_TRUE(up.used);

    PageKeyTranslator combined;
    (void)combined.key_down(PageKey{"AltLeft", "Alt", false, false, true, false});
    (void)combined.key_down(PageKey{"KeyX", "x", false, false, true, false});
    EXPECT_TRUE(
        combined.key_up(PageKey{"AltLeft", "Alt", false, false, false, false}).pairs.empty());
}

// A key held when the page loses the keyboard is released with it: Alt
// taken to another window and let go there (or after coming back) is not
// the Alt key, and the keys after it mean what they mean alone.
TEST(PageKeys, ReleasingAllForgetsTheKeysHeld) {
    const PageKey alt_down{"AltLeft", "Alt", false, false, true, false};
    const PageKey alt_up{"AltLeft", "Alt", false, false, false, false};
    PageKeyTranslator keys;
    (void)keys.key_down(alt_down);
    keys.release_all();
    const auto up = keys.key_up(alt_up);
    EXPECT_TRUE(up.pairs.empty());
    EXPECT_FALSE(up.used);
    const auto a = keys.key_down(PageKey{"KeyA", "a", false, false, false, false});
    EXPECT_EQ(a.pairs, (std::vector<KeyPair>{{'a', 0x1E}}));
    // Released with nothing held, the translator still joins keys as before.
    keys.release_all();
    (void)keys.key_down(alt_down);
    EXPECT_EQ(keys.key_up(alt_up).pairs, (std::vector<KeyPair>{{0, 0x38}}));
}

TEST(PageKeys, FullScreenKeysAreThePages) {
    EXPECT_TRUE(is_full_screen_key(PageKey{"F11", "F11", false, false, false, false}));
    EXPECT_TRUE(is_full_screen_key(PageKey{"Enter", "Enter", false, false, true, false}));
    EXPECT_FALSE(is_full_screen_key(PageKey{"Enter", "Enter", false, false, false, false}));
    EXPECT_EQ(position_of_page_code("NoSuchKey"), KeyPosition::unknown);
}

TEST(PageKeys, BrowserShortcutsAreLeftToTheBrowser) {
    struct Shortcut {
        const char* code;
        const char* key;
        bool shift, ctrl, alt;
        bool browsers;
    };
    const Shortcut cases[] = {
        {"F5", "F5", false, false, false, true},
        {"F5", "F5", false, true, false, true},
        {"KeyR", "r", false, true, false, true},
        {"KeyR", "R", true, true, false, true},
        {"KeyW", "w", false, true, false, true},
        {"KeyL", "l", false, true, false, true},
        {"KeyT", "T", true, true, false, true},
        // A French layout: Ctrl with the W position types z, the browser's undo.
        {"KeyW", "z", false, true, false, false},
        {"KeyZ", "w", false, true, false, true},
        // A Cyrillic layout: the position counts.
        {"KeyR", "\xD0\xBA", false, true, false, true},
        {"KeyR", "r", false, false, false, false},
        {"KeyR", "r", false, true, true, false},
        {"KeyA", "a", false, true, false, false},
        {"F4", "F4", false, false, false, false},
    };
    for (const Shortcut& c : cases)
        EXPECT_EQ(is_browser_shortcut(PageKey{c.code, c.key, c.shift, c.ctrl, c.alt, false}),
                  c.browsers)
            << c.code << " " << c.key << " ctrl " << c.ctrl << " alt " << c.alt;
}

}  // namespace
}  // namespace vod
