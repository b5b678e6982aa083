#pragma once
// Keys of the hierarchy file: a node's path of positions from the Main Screen
// down, one base-36 digit a level. The digits 1 to 9 stand for positions 1 to
// 9 and a to z for 10 to 35; they are written in lower case and read without
// regard to case, so "B" and "b" are the same digit everywhere. The Main
// Screen has no record and the key "0"; a record whose key starts with "0" is
// deleted. A key holds at most 101 digits.
//
// A key is a *node key* when it has 1 to 101 characters that are all digits
// of positions; a live record whose key is anything else is *damaged*: no
// scan takes it as a node and no operation writes it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vod {

inline constexpr std::size_t max_key_length = 101;
inline constexpr int max_called_items = 35;
inline constexpr char deleted_mark = '0';
inline constexpr std::string_view main_screen_key = "0";

enum class KeyKind { node, deleted, damaged };

// A key as read from a record: deleted when it starts with "0", a node key
// when it is one as above, else damaged (empty, too long, or holding a
// character outside the digits of positions).
KeyKind classify_key(std::string_view key);

// The position a digit stands for (1 to 35), in either case; none for any
// other character, "0" included.
std::optional<int> digit_position(char c);
// The lower-case digit of a position 1 to 35; none for other positions.
std::optional<char> position_digit(int position);

// The key with its letters in lower case; other characters are kept.
std::string lower_key(std::string_view key);
// Whether two keys are the same, without regard to case.
bool same_key(std::string_view a, std::string_view b);
// Whether `key` starts with `prefix`, without regard to case.
bool key_begins_with(std::string_view key, std::string_view prefix);
// Whether `a` sorts after `b`, comparing the positions the digits stand for
// (so "B" sorts after "a"); a key sorts after every key it starts with.
bool sorts_after(std::string_view a, std::string_view b);

// The Main Screen is the key that starts with "0" (in memory it is "0").
bool is_main_screen(std::string_view key);
// Depth below the Main Screen: 0 for the Main Screen, else the key's length.
std::size_t key_level(std::string_view key);
// The position of the node among the called items of its calling item: its
// last digit. None for the Main Screen and for a key that ends in no digit.
std::optional<int> key_position(std::string_view key);
// The calling item's key: the key without its last digit, "0" (the Main
// Screen) for a one-digit key and for the Main Screen itself.
std::string parent_key(std::string_view key);
// Whether `key` names a called item of `calling_key` (one digit more). A
// calling key that is neither the Main Screen nor a node key has none.
bool is_called_item_key(std::string_view key, std::string_view calling_key);

enum class [[nodiscard]] ChildKeyStatus{
    made,
    calling_item_too_deep,   // the calling key already has 101 digits
    no_such_position,        // the position is outside 1 to 35
    calling_item_not_a_node  // neither the Main Screen nor a node key
};
struct ChildKey {
    ChildKeyStatus status = ChildKeyStatus::no_such_position;
    std::string key;  // lower case; empty unless made
};
// The key of the called item at `position` of the calling item.
ChildKey child_key(std::string_view calling_key, int position);

// The key marked deleted: its first character made "0".
std::string deleted_key(std::string_view key);

enum class DigitLowering { lowered, not_lowerable };
struct LoweredKey {
    DigitLowering status = DigitLowering::not_lowerable;
    std::string key;  // lower case; empty unless lowered
};
// The key with the digit at `index` one position lower (b becomes a, a
// becomes 9, 2 becomes 1). Not lowerable when there is no digit of a
// position there or it stands for position 1.
LoweredKey lower_digit(std::string_view key, std::size_t index);

}  // namespace vod
