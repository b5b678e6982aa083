/*
 * Checks how key events turn into pairs of a character and a scan code, and how such pairs turn
 * back into key events. The table drives map_key_down directly, one key press at a time with no
 * state. The later tests send whole sequences through a KeyTranslator, which has to remember
 * earlier events: the key that text belongs to, or whether Alt was used with another key. The
 * round trip joins both directions, since the events that stroke_for names for a pair must produce
 * exactly that pair again.
 */
#include "driver/key_mapping.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/script.hpp"

namespace vod {
namespace {

using Kind = KeyDownMeaning::Kind;

// One key press and what map_key_down must make of it. The letter is 0 for keys that carry none,
// digits included, and mod holds the modifiers in force at the press, so a press of Shift or Alt
// itself has none yet.
struct KeyDownCase {
    const char* what;
    KeyPosition position;
    char letter;
    std::uint16_t mod;
    Kind kind;
    KeyPair pair;  // for text_follows only the scan code counts
};

// Each row gives position, letter, modifiers, expected kind and pair. With Ctrl the character is
// the letter's low five bits: 'z' is 0x7A, which gives 0x1A. With left Alt the character is 0 and
// the scan code alone tells the keys apart. Keypad digits depend on Num Lock: 7 is text when it is
// on and Home (0x00, 0x47) when it is off.
const KeyDownCase key_down_cases[] = {
    {"Esc", KeyPosition::escape, 0, key_mod::none, Kind::pair, {0x1B, 0x01}},
    {"Tab", KeyPosition::tab, 0, key_mod::none, Kind::pair, {0x09, 0x0F}},
    {"Enter", KeyPosition::enter, 0, key_mod::none, Kind::pair, {0x0D, 0x1C}},
    {"keypad Enter", KeyPosition::kp_enter, 0, key_mod::num_lock, Kind::pair, {0x0D, 0x1C}},
    {"Backspace", KeyPosition::backspace, 0, key_mod::none, Kind::pair, {0x08, 0x0E}},
    {"Up", KeyPosition::up, 0, key_mod::none, Kind::pair, {0x00, 0x48}},
    {"Down", KeyPosition::down, 0, key_mod::none, Kind::pair, {0x00, 0x50}},
    {"Left", KeyPosition::left, 0, key_mod::none, Kind::pair, {0x00, 0x4B}},
    {"Right", KeyPosition::right, 0, key_mod::none, Kind::pair, {0x00, 0x4D}},
    {"Home", KeyPosition::home, 0, key_mod::none, Kind::pair, {0x00, 0x47}},
    {"End", KeyPosition::end, 0, key_mod::none, Kind::pair, {0x00, 0x4F}},
    {"PgUp", KeyPosition::page_up, 0, key_mod::none, Kind::pair, {0x00, 0x49}},
    {"PgDn", KeyPosition::page_down, 0, key_mod::none, Kind::pair, {0x00, 0x51}},
    {"Insert", KeyPosition::insert, 0, key_mod::none, Kind::pair, {0x00, 0x52}},
    {"Delete", KeyPosition::del, 0, key_mod::none, Kind::pair, {0x00, 0x53}},
    {"F1", KeyPosition::f1, 0, key_mod::none, Kind::pair, {0x00, 0x3B}},
    {"F5", KeyPosition::f5, 0, key_mod::none, Kind::pair, {0x00, 0x3F}},
    {"F10", KeyPosition::f10, 0, key_mod::none, Kind::pair, {0x00, 0x44}},
    {"F11 is not a BIOS key here", KeyPosition::f11, 0, key_mod::none, Kind::ignored, {}},
    {"Ctrl+Left", KeyPosition::left, 0, key_mod::left_ctrl, Kind::pair, {0x00, 0x73}},
    {"Ctrl+Right", KeyPosition::right, 0, key_mod::right_ctrl, Kind::pair, {0x00, 0x74}},
    {"Ctrl+keypad 4", KeyPosition::kp_4, 0, key_mod::left_ctrl, Kind::pair, {0x00, 0x73}},
    {"Ctrl+A", KeyPosition::a, 'a', key_mod::left_ctrl, Kind::pair, {0x01, 0x1E}},
    {"Ctrl+Z", KeyPosition::z, 'z', key_mod::left_ctrl, Kind::pair, {0x1A, 0x2C}},
    // A layout with Z where US has Y: the character follows the layout, the
    // scan code the position.
    {"Ctrl+Z at the Y key", KeyPosition::y, 'z', key_mod::left_ctrl, Kind::pair, {0x1A, 0x15}},
    {"Alt+A", KeyPosition::a, 'a', key_mod::left_alt, Kind::pair, {0x00, 0x1E}},
    {"Alt+M", KeyPosition::m, 'm', key_mod::left_alt, Kind::pair, {0x00, 0x32}},
    {"AltGr+Q types", KeyPosition::q, 'q', key_mod::right_alt, Kind::text_follows, {0, 0x10}},
    {"Ctrl+1 means nothing", KeyPosition::digit_1, 0, key_mod::left_ctrl, Kind::ignored, {}},
    {"a", KeyPosition::a, 'a', key_mod::none, Kind::text_follows, {0, 0x1E}},
    {"Shift+a", KeyPosition::a, 'a', key_mod::left_shift, Kind::text_follows, {0, 0x1E}},
    {"q", KeyPosition::q, 'q', key_mod::none, Kind::text_follows, {0, 0x10}},
    {"p", KeyPosition::p, 'p', key_mod::none, Kind::text_follows, {0, 0x19}},
    {"1", KeyPosition::digit_1, 0, key_mod::none, Kind::text_follows, {0, 0x02}},
    {"0", KeyPosition::digit_0, 0, key_mod::none, Kind::text_follows, {0, 0x0B}},
    {"space", KeyPosition::space, 0, key_mod::none, Kind::text_follows, {0, 0x39}},
    {"slash", KeyPosition::slash, 0, key_mod::none, Kind::text_follows, {0, 0x35}},
    {"grave", KeyPosition::grave, 0, key_mod::none, Kind::text_follows, {0, 0x29}},
    {"keypad 7, Num Lock on",
     KeyPosition::kp_7,
     0,
     key_mod::num_lock,
     Kind::text_follows,
     {0, 0x47}},
    {"keypad 7, Num Lock off", KeyPosition::kp_7, 0, key_mod::none, Kind::pair, {0x00, 0x47}},
    {"keypad 2, Num Lock off", KeyPosition::kp_2, 0, key_mod::none, Kind::pair, {0x00, 0x50}},
    {"keypad 0, Num Lock off", KeyPosition::kp_0, 0, key_mod::none, Kind::pair, {0x00, 0x52}},
    {"keypad ., Num Lock off", KeyPosition::kp_period, 0, key_mod::none, Kind::pair, {0x00, 0x53}},
    {"keypad 5, Num Lock off", KeyPosition::kp_5, 0, key_mod::none, Kind::ignored, {}},
    {"keypad +", KeyPosition::kp_plus, 0, key_mod::none, Kind::text_follows, {0, 0x4E}},
    {"keypad *", KeyPosition::kp_multiply, 0, key_mod::none, Kind::text_follows, {0, 0x37}},
    {"Left Shift", KeyPosition::left_shift, 0, key_mod::none, Kind::modifier, {0, 0x2A}},
    {"Left Alt", KeyPosition::left_alt, 0, key_mod::none, Kind::modifier, {0, 0x38}},
    {"an unknown key", static_cast<KeyPosition>(258), 0, key_mod::none, Kind::ignored, {}},
};

// For the kinds ignored and modifier the kind alone is compared, so the pair in those rows is not
// checked.
TEST(KeyMapping, KeyDownTable) {
    for (const auto& c : key_down_cases) {
        SCOPED_TRACE(c.what);
        KeyDownMeaning m = map_key_down(c.position, c.letter, c.mod);
        EXPECT_EQ(m.kind, c.kind);
        if (c.kind == Kind::pair) {
            EXPECT_EQ(m.pair.character, c.pair.character);
            EXPECT_EQ(m.pair.scan, c.pair.scan);
        }
        // The character is not known at key down; it arrives with the text event. Only the scan
        // code, which that text will need, can be checked here.
        if (c.kind == Kind::text_follows) {
            EXPECT_EQ(m.pair.scan, c.pair.scan);
        }
    }
}

// The modifiers default to none, which suits a key pressed while nothing else is held.
KeyPress keysym(KeyPosition position, char letter, std::uint16_t mod = key_mod::none) {
    return KeyPress{position, letter, mod};
}

// Feeds a keyboard's events through a translator and collects the pairs.
struct Keyboard {
    KeyTranslator translator;
    std::vector<KeyPair> pairs;

    // A key that types text adds nothing here; its pair comes from the text event that follows.
    // Pairs are kept in the order the events yield them.
    void down(const KeyPress& k) {
        if (auto p = translator.key_down(k)) pairs.push_back(*p);
    }
    void up(const KeyPress& k) {
        if (auto p = translator.key_up(k)) pairs.push_back(*p);
    }
    // One text event may hold several characters, and each can add a pair of its own.
    void text(const char* utf8) {
        for (KeyPair p : translator.text(utf8)) pairs.push_back(p);
    }
};

// Events come as a keyboard sends them: down, text, up. The 'A' takes 0x1E from the key still
// held, and neither Shift nor the releases add a pair. Once the keys are up, the é gets scan code
// 0 and its code page 437 value, 0x82.
TEST(KeyMapping, TextTakesTheScanCodeOfItsKey) {
    Keyboard kb;
    auto shift = keysym(KeyPosition::left_shift, 0);
    auto a = keysym(KeyPosition::a, 'a', key_mod::left_shift);
    kb.down(shift);
    kb.down(a);
    kb.text("A");
    kb.up(a);
    kb.up(shift);
    // A character that comes without a key (an input method) has no scan code.
    kb.text("\xC3\xA9");  // é
    ASSERT_EQ(kb.pairs.size(), 2U);
    EXPECT_EQ(kb.pairs[0], (KeyPair{'A', 0x1E}));
    EXPECT_EQ(kb.pairs[1], (KeyPair{0x82, 0x00}));
}

TEST(KeyMapping, TextWithoutCodePage437FormIsDropped) {
    Keyboard kb;
    // The literal is split because a hex escape takes in every hex digit after it: written as one
    // string, the "b" would become part of \xAC.
    kb.text(
        "a\xE2\x82\xAC"
        "b");  // a, euro sign, b
    ASSERT_EQ(kb.pairs.size(), 2U);
    EXPECT_EQ(kb.pairs[0].character, 'a');
    EXPECT_EQ(kb.pairs[1].character, 'b');
    // A '?' in the input must survive, so it cannot double as the mark for a character that has no
    // form in the code page.
    EXPECT_EQ(text_to_cp437("?\xE2\x95\x94"), "?\xC9");  // a real '?' stays, box corner
}

// Alt+A yields its pair at key down, so the text that follows must be swallowed. Releasing Alt
// must add nothing either, because Alt was used with another key.
TEST(KeyMapping, CombinationsAreNotTypedTwice) {
    Keyboard kb;
    auto alt = keysym(KeyPosition::left_alt, 0);
    auto alt_a = keysym(KeyPosition::a, 'a', key_mod::left_alt);
    kb.down(alt);
    kb.down(alt_a);
    kb.text("a");  // what some systems send with Alt+A
    kb.up(alt_a);
    kb.up(alt);
    ASSERT_EQ(kb.pairs.size(), 1U);
    EXPECT_EQ(kb.pairs[0], (KeyPair{0x00, 0x1E}));
}

// The Alt pair can come only at the release: at key down it is still open whether another key will
// follow.
TEST(KeyMapping, AltAloneIsTheAltKey) {
    Keyboard kb;
    auto alt = keysym(KeyPosition::left_alt, 0);
    kb.down(alt);
    // The repeat carries left_alt because Alt is already held. It must neither count as another
    // key, which would cancel the pair, nor add a second one.
    kb.down(keysym(KeyPosition::left_alt, 0, key_mod::left_alt));  // key repeat
    kb.up(alt);
    ASSERT_EQ(kb.pairs.size(), 1U);
    EXPECT_EQ(kb.pairs[0], (KeyPair{0x00, 0x38}));

    // Alt used with another key (Alt+Enter) is not the Alt key.
    Keyboard other;
    other.down(alt);
    other.down(keysym(KeyPosition::enter, 0, key_mod::left_alt));
    other.up(alt);
    ASSERT_EQ(other.pairs.size(), 1U);
    EXPECT_EQ(other.pairs[0], (KeyPair{0x0D, 0x1C}));
}

// Every pair a script can send comes back through the mapping unchanged when
// injected as the key events stroke_for names.
TEST(KeyMapping, StrokesRoundTripThroughTheMapping) {
    std::vector<KeyPair> pairs;
    // The last three names spell a pair as character:scan in hex. 0x37:0x47, for example, is '7'
    // with the scan code of keypad 7, not that of the digit row.
    for (const char* name :
         {"Esc",       "Tab",       "Enter",      "Backspace", "Delete", "Insert", "Space",
          "Up",        "Down",      "Left",       "Right",     "Home",   "End",    "PgUp",
          "PgDn",      "Ctrl+Left", "Ctrl+Right", "Alt",       "F1",     "F2",     "F3",
          "F4",        "F5",        "F6",         "F7",        "F8",     "F9",     "F10",
          "0x01:0x1E", "0x00:0x2C", "0x37:0x47"}) {
        auto key = key_by_name(name);
        ASSERT_TRUE(key) << name;
        pairs.push_back(*key);
    }
    // The counter is an int because an 8-bit one would wrap at 0xFF and never end the loop.
    for (int c = 0x20; c < 0x100; ++c) {
        auto character = static_cast<std::uint8_t>(c);
        pairs.push_back(KeyPair{character, us_scan_code(character)});
    }
    for (KeyPair pair : pairs) {
        // The int casts print numbers; an 8-bit value would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "pair " << int{pair.character} << ":" << int{pair.scan});
        auto stroke = stroke_for(pair);
        ASSERT_TRUE(stroke);
        // A new keyboard for each pair keeps remembered keys from one stroke out of the next.
        Keyboard kb;
        const KeyPress k = stroke->key;
        // The text must come between down and up to take the scan code of its key. A stroke may
        // have no key, which leaves text alone, or no text, as when the key down already gives the
        // pair.
        if (stroke->has_key) kb.down(k);
        if (!stroke->text.empty()) kb.text(stroke->text.c_str());
        if (stroke->has_key) kb.up(k);
        // Exactly one pair is allowed: a second would mean the key was reported both at key down
        // and as text.
        ASSERT_EQ(kb.pairs.size(), 1U);
        EXPECT_EQ(kb.pairs[0], pair);
    }
}

// stroke_for returns an empty result for such pairs, so a caller has to test it before use. 0x05
// fails with scan code 0, while a control character with its letter's scan code, such as
// 0x01:0x1E, does have a stroke.
TEST(KeyMapping, PairsNoKeyboardSendsHaveNoStroke) {
    EXPECT_FALSE(stroke_for(KeyPair{0x00, 0x99}));
    EXPECT_FALSE(stroke_for(KeyPair{0x05, 0x00}));
}

}  // namespace
}  // namespace vod
