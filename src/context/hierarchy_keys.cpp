/*
 * Turns hierarchy keys into positions and back, and builds, compares and classifies them as plain
 * strings without touching a file or shared state. The digit conversions and the case folding at
 * the top carry the rest: classification checks each character through them, and child, parent and
 * lowered keys are built from them in lower case. A key starting with the deleted mark is taken
 * out first in most functions, since that character is no position digit.
 */
#include "context/hierarchy_keys.hpp"

#include <algorithm>

namespace vod {

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders characters by the base-36 values of the digits (0 to 35, either
// case); any other character keeps its byte value above them, so that the
// order is total.
int rank(char c) {
    // Tested first because digit_position() gives nothing for "0", which would otherwise rank
    // above "z".
    if (c == deleted_mark) return 0;
    if (const auto p = digit_position(c)) return *p;
    // The unsigned cast keeps bytes above 127 from going negative and ranking among the digits,
    // which end at 35.
    return 64 + static_cast<unsigned char>(lower(c));
}

}  // namespace

std::optional<int> digit_position(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    const char l = lower(c);
    if (l >= 'a' && l <= 'z') return l - 'a' + 10;
    return std::nullopt;
}

std::optional<char> position_digit(int position) {
    if (position >= 1 && position <= 9) return static_cast<char>('0' + position);
    if (position >= 10 && position <= max_called_items)
        return static_cast<char>('a' + position - 10);
    return std::nullopt;
}

KeyKind classify_key(std::string_view key) {
    // Must precede the other tests: a marked key counts as deleted even when the rest of it is too
    // long or holds no digits.
    if (!key.empty() && key[0] == deleted_mark) return KeyKind::deleted;
    if (key.empty() || key.size() > max_key_length) return KeyKind::damaged;
    const bool digits =
        std::all_of(key.begin(), key.end(), [](char c) { return digit_position(c).has_value(); });
    return digits ? KeyKind::node : KeyKind::damaged;
}

std::string lower_key(std::string_view key) {
    std::string s(key);
    for (char& c : s) c = lower(c);
    return s;
}

bool same_key(std::string_view a, std::string_view b) {
    return a.size() == b.size() && key_begins_with(a, b);
}

bool key_begins_with(std::string_view key, std::string_view prefix) {
    if (prefix.size() > key.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(key[i]) != lower(prefix[i])) return false;
    return true;
}

bool sorts_after(std::string_view a, std::string_view b) {
    // The arguments are swapped, so this asks whether b comes before a: "1a" sorts after "1", and
    // "b" (11) after "9".
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                        [](char x, char y) { return rank(x) < rank(y); });
}

bool is_main_screen(std::string_view key) {
    return !key.empty() && key[0] == deleted_mark;
}

std::size_t key_level(std::string_view key) {
    return is_main_screen(key) ? 0 : key.size();
}

std::optional<int> key_position(std::string_view key) {
    if (key.empty() || is_main_screen(key)) return std::nullopt;
    return digit_position(key.back());
}

std::string parent_key(std::string_view key) {
    if (key.size() <= 1 || is_main_screen(key)) return std::string(main_screen_key);
    return lower_key(key.substr(0, key.size() - 1));
}

bool is_called_item_key(std::string_view key, std::string_view calling_key) {
    if (classify_key(key) != KeyKind::node) return false;
    // The Main Screen's "0" is no prefix of its called items' keys, so only the length is
    // compared.
    if (is_main_screen(calling_key)) return key.size() == 1;
    return key.size() == calling_key.size() + 1 && key_begins_with(key, calling_key) &&
           classify_key(calling_key) == KeyKind::node;
}

ChildKey child_key(std::string_view calling_key, int position) {
    const auto digit = position_digit(position);
    if (!digit) return {ChildKeyStatus::no_such_position, {}};
    // The "0" is not carried into the new key: position 12 gives "c", as "0c" would read as
    // deleted.
    if (is_main_screen(calling_key)) return {ChildKeyStatus::made, std::string(1, *digit)};
    if (classify_key(calling_key) != KeyKind::node)
        return {ChildKeyStatus::calling_item_not_a_node, {}};
    if (calling_key.size() >= max_key_length) return {ChildKeyStatus::calling_item_too_deep, {}};
    return {ChildKeyStatus::made, lower_key(calling_key) + *digit};
}

// Keeps the length and the later digits, so "1B2" becomes "0b2"; an empty key grows to "0".
std::string deleted_key(std::string_view key) {
    std::string s = lower_key(key);
    if (s.empty())
        s.push_back(deleted_mark);
    else
        s[0] = deleted_mark;
    return s;
}

LoweredKey lower_digit(std::string_view key, std::size_t index) {
    if (index >= key.size()) return {};
    const auto position = digit_position(key[index]);
    if (!position || *position <= 1) return {};
    std::string s = lower_key(key);
    // The position is 2 to 35 here, so one less still has a digit: "1a3" at index 1 becomes "193".
    s[index] = *position_digit(*position - 1);
    return {DigitLowering::lowered, s};
}

}  // namespace vod
