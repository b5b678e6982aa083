/*
 * Checks how SDL key and text events become pairs of a character and a scan code, and how such
 * pairs become events again. The table tries map_key_down alone, one press at a time with no state
 * between rows. Other tests send key down, text and key up in order through a KeyTranslator, since
 * a typed character takes its scan code from the key pressed before it and a lone Alt shows only
 * on release. The round trip starts from the pair: stroke_for names the events, and the translator
 * must give that pair back.
 */
#include "driver/sdl/sdl_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/script/script.hpp"

namespace vod {
namespace {

using Kind = KeyDownMeaning::Kind;

// One key press and the meaning expected of it. The scan code says where the key is and the key
// code what the layout puts there, so a row can set the two apart.
struct KeyDownCase {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    std::uint16_t mod;
    Kind kind;
    KeyPair pair;  // for text_follows only the scan code counts
};

// Ctrl with a letter gives the letter's place in the alphabet, A as 0x01 and Z as 0x1A. Left Alt
// with a letter gives character 0 and the key's scan code, while right Alt leaves the character to
// the text event. Keypad 7 keeps scan code 0x47 either way: with KMOD_NUM it waits for text,
// without it the pair is that of Home.
const KeyDownCase key_down_cases[] = {
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, Kind::pair, {0x1B, 0x01}},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, Kind::pair, {0x09, 0x0F}},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, Kind::pair, {0x0D, 0x1C}},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, Kind::pair, {0x0D, 0x1C}},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, Kind::pair, {0x08, 0x0E}},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, Kind::pair, {0x00, 0x48}},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, Kind::pair, {0x00, 0x50}},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, Kind::pair, {0x00, 0x4B}},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, Kind::pair, {0x00, 0x4D}},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, Kind::pair, {0x00, 0x47}},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, Kind::pair, {0x00, 0x4F}},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, Kind::pair, {0x00, 0x49}},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, Kind::pair, {0x00, 0x51}},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, Kind::pair, {0x00, 0x52}},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, Kind::pair, {0x00, 0x53}},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, Kind::pair, {0x00, 0x3B}},
    {"F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, Kind::pair, {0x00, 0x3F}},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, Kind::pair, {0x00, 0x44}},
    {"F11 is not a BIOS key here", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, Kind::ignored, {}},
    {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, Kind::pair, {0x00, 0x73}},
    {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, Kind::pair, {0x00, 0x74}},
    {"Ctrl+keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL, Kind::pair, {0x00, 0x73}},
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, Kind::pair, {0x01, 0x1E}},
    {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, Kind::pair, {0x1A, 0x2C}},
    // A layout with Z where US has Y: the character follows the layout, the
    // scan code the position.
    {"Ctrl+Z at the Y key", SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL, Kind::pair, {0x1A, 0x15}},
    {"Alt+A", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, Kind::pair, {0x00, 0x1E}},
    {"Alt+M", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, Kind::pair, {0x00, 0x32}},
    {"AltGr+Q types", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, Kind::text_follows, {0, 0x10}},
    {"Ctrl+1 means nothing", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, Kind::ignored, {}},
    {"a", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, Kind::text_follows, {0, 0x1E}},
    {"Shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, Kind::text_follows, {0, 0x1E}},
    {"q", SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, Kind::text_follows, {0, 0x10}},
    {"p", SDL_SCANCODE_P, SDLK_p, KMOD_NONE, Kind::text_follows, {0, 0x19}},
    {"1", SDL_SCANCODE_1, SDLK_1, KMOD_NONE, Kind::text_follows, {0, 0x02}},
    {"0", SDL_SCANCODE_0, SDLK_0, KMOD_NONE, Kind::text_follows, {0, 0x0B}},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, Kind::text_follows, {0, 0x39}},
    {"slash", SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, Kind::text_follows, {0, 0x35}},
    {"grave", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_NONE, Kind::text_follows, {0, 0x29}},
    {"keypad 7, Num Lock on",
     SDL_SCANCODE_KP_7,
     SDLK_KP_7,
     KMOD_NUM,
     Kind::text_follows,
     {0, 0x47}},
    {"keypad 7, Num Lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, Kind::pair, {0x00, 0x47}},
    {"keypad 2, Num Lock off", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NONE, Kind::pair, {0x00, 0x50}},
    {"keypad 0, Num Lock off", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, Kind::pair, {0x00, 0x52}},
    {"keypad ., Num Lock off",
     SDL_SCANCODE_KP_PERIOD,
     SDLK_KP_PERIOD,
     KMOD_NONE,
     Kind::pair,
     {0x00, 0x53}},
    {"keypad 5, Num Lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, Kind::ignored, {}},
    {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, Kind::text_follows, {0, 0x4E}},
    {"keypad *",
     SDL_SCANCODE_KP_MULTIPLY,
     SDLK_KP_MULTIPLY,
     KMOD_NONE,
     Kind::text_follows,
     {0, 0x37}},
    {"Left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, Kind::modifier, {0, 0x2A}},
    {"Left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, Kind::modifier, {0, 0x38}},
    {"an unknown key", SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT, KMOD_NONE, Kind::ignored, {}},
};

TEST(SdlKeys, KeyDownTable) {
    for (const auto& c : key_down_cases) {
        // All rows fail at the same source lines, so the trace is what tells which row it was.
        SCOPED_TRACE(c.what);
        KeyDownMeaning m = map_key_down(c.scancode, c.keycode, c.mod);
        EXPECT_EQ(m.kind, c.kind);
        if (c.kind == Kind::pair) {
            EXPECT_EQ(m.pair.character, c.pair.character);
            EXPECT_EQ(m.pair.scan, c.pair.scan);
        }
        // At key down the character is not known yet, it comes with the text event. Only the scan
        // code can be compared here.
        if (c.kind == Kind::text_follows) {
            EXPECT_EQ(m.pair.scan, c.pair.scan);
        }
    }
}

SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod = KMOD_NONE) {
    // The braces set every field to zero, so what is not filled in below does not vary between
    // runs.
    SDL_Keysym k{};
    k.scancode = scancode;
    k.sym = keycode;
    k.mod = mod;
    return k;
}

// Feeds a keyboard's events through a translator and collects the pairs.
struct Keyboard {
    // Keeps state from one event to the next: a test needs a Keyboard of its own and must send
    // events in the order a real one would.
    KeyTranslator translator;
    // Pairs in the order they came. Events without a pair add nothing, so the size also shows a
    // pair too many.
    std::vector<KeyPair> pairs;

    void down(const SDL_Keysym& k) {
        if (auto p = translator.key_down(k)) pairs.push_back(*p);
    }
    // A release gives a pair too when it ends a lone Alt.
    void up(const SDL_Keysym& k) {
        if (auto p = translator.key_up(k)) pairs.push_back(*p);
    }
    // One text event may hold several characters, each giving its own pair or none.
    void text(const char* utf8) {
        for (KeyPair p : translator.text(utf8)) pairs.push_back(p);
    }
};

TEST(SdlKeys, TextTakesTheScanCodeOfItsKey) {
    Keyboard kb;
    auto shift = keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    // The key code stays the small letter even with Shift held; the capital comes only from the
    // text event.
    auto a = keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT);
    kb.down(shift);
    kb.down(a);
    kb.text("A");
    kb.up(a);
    kb.up(shift);
    // A character that comes without a key (an input method) has no scan code.
    kb.text("\xC3\xA9");  // é
    // Stops the test here if the count is wrong, since the lines below index into the vector.
    ASSERT_EQ(kb.pairs.size(), 2U);
    EXPECT_EQ(kb.pairs[0], (KeyPair{'A', 0x1E}));
    EXPECT_EQ(kb.pairs[1], (KeyPair{0x82, 0x00}));
}

TEST(SdlKeys, TextWithoutCodePage437FormIsDropped) {
    Keyboard kb;
    // The literal is in two parts because a hex escape takes in every hex digit after it: joined,
    // the b would become part of \xAC.
    kb.text(
        "a\xE2\x82\xAC"
        "b");  // a, euro sign, b
    ASSERT_EQ(kb.pairs.size(), 2U);
    EXPECT_EQ(kb.pairs[0].character, 'a');
    EXPECT_EQ(kb.pairs[1].character, 'b');
    // The three UTF-8 bytes of the corner become the single byte 0xC9.
    EXPECT_EQ(text_to_cp437("?\xE2\x95\x94"), "?\xC9");  // a real '?' stays, box corner
}

// Alt+A gives 0x00:0x1E at key down. The text that follows must be swallowed, or a second pair
// with 'a' would reach the program.
TEST(SdlKeys, CombinationsAreNotTypedTwice) {
    Keyboard kb;
    auto alt = keysym(SDL_SCANCODE_LALT, SDLK_LALT);
    auto alt_a = keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LALT);
    kb.down(alt);
    kb.down(alt_a);
    kb.text("a");  // what some systems send with Alt+A
    kb.up(alt_a);
    kb.up(alt);
    ASSERT_EQ(kb.pairs.size(), 1U);
    EXPECT_EQ(kb.pairs[0], (KeyPair{0x00, 0x1E}));
}

TEST(SdlKeys, AltAloneIsTheAltKey) {
    Keyboard kb;
    auto alt = keysym(SDL_SCANCODE_LALT, SDLK_LALT);
    kb.down(alt);
    // The repeat carries KMOD_LALT because Alt is already held. It must not count as another key,
    // which would cancel the lone Alt, nor add a pair.
    kb.down(keysym(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT));  // key repeat
    kb.up(alt);
    ASSERT_EQ(kb.pairs.size(), 1U);
    EXPECT_EQ(kb.pairs[0], (KeyPair{0x00, 0x38}));

    // Alt used with another key (Alt+Enter) is not the Alt key.
    Keyboard other;
    other.down(alt);
    other.down(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    other.up(alt);
    // Enter gives its usual pair in spite of Alt, and the release of Alt adds nothing, so one pair
    // is left.
    ASSERT_EQ(other.pairs.size(), 1U);
    EXPECT_EQ(other.pairs[0], (KeyPair{0x0D, 0x1C}));
}

// Every pair a script can send comes back through the mapping unchanged when
// injected as the SDL events stroke_for names.
TEST(SdlKeys, StrokesRoundTripThroughTheMapping) {
    std::vector<KeyPair> pairs;
    for (const char* name :
         {"Esc",       "Tab",       "Enter",      "Backspace", "Delete", "Insert", "Space",
          "Up",        "Down",      "Left",       "Right",     "Home",   "End",    "PgUp",
          "PgDn",      "Ctrl+Left", "Ctrl+Right", "Alt",       "F1",     "F2",     "F3",
          "F4",        "F5",        "F6",         "F7",        "F8",     "F9",     "F10",
          "0x01:0x1E", "0x00:0x2C", "0x37:0x47"}) {
        // A name may also be two hex bytes, character and scan code: 0x01:0x1E is Ctrl+A,
        // 0x37:0x47 the 7 of the keypad.
        auto key = key_by_name(name);
        ASSERT_TRUE(key) << name;
        pairs.push_back(*key);
    }
    // The counter is an int because a byte would wrap from 0xFF to 0 and never reach 0x100.
    for (int c = 0x20; c < 0x100; ++c) {
        auto character = static_cast<std::uint8_t>(c);
        pairs.push_back(KeyPair{character, us_scan_code(character)});
    }
    for (KeyPair pair : pairs) {
        // The bytes are widened to int so that the message shows numbers and not raw characters.
        SCOPED_TRACE(testing::Message() << "pair " << int{pair.character} << ":" << int{pair.scan});
        auto stroke = stroke_for(pair);
        ASSERT_TRUE(stroke);
        // A new keyboard for each pair, so that no held key or waiting text reaches the next one.
        Keyboard kb;
        auto k = keysym(stroke->scancode, stroke->keycode, stroke->mod);
        // Text goes between down and up, as it takes the scan code of the key just pressed. The up
        // is needed for the pair of Alt, which comes only on release. A stroke without a key is
        // text alone.
        if (stroke->has_key) kb.down(k);
        if (!stroke->text.empty()) kb.text(stroke->text.c_str());
        if (stroke->has_key) kb.up(k);
        ASSERT_EQ(kb.pairs.size(), 1U);
        EXPECT_EQ(kb.pairs[0], pair);
    }
}

TEST(SdlKeys, PairsNoKeyboardSendsHaveNoStroke) {
    // No key in the mapping gives these, so the answer is empty and not the nearest stroke.
    EXPECT_FALSE(stroke_for(KeyPair{0x00, 0x99}));
    EXPECT_FALSE(stroke_for(KeyPair{0x05, 0x00}));
}

}  // namespace
}  // namespace vod
