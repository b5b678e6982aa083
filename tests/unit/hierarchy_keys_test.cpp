/*
 * Checks the key functions on literal keys, with no file or record involved. A digit stands for a
 * position from 1 to 35, and a key is the chain of such digits from the top down, so level, parent
 * and order can all be worked out from its text. Tables pair each input with its expected answer,
 * starting with single digits and going on to whole keys. Two rules run through them: capitals are
 * read like small letters but written back small, and a leading 0 marks a deleted key.
 */
#include "context/hierarchy_keys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vod {
namespace {

TEST(HierarchyKeys, DigitsAndPositions) {
    // Both cases of a letter read as one position, but the way back gives only the small letter: B
    // reads as 11, and 11 is written b. The expected digit below is therefore folded to lower case
    // first.
    const std::pair<char, int> digits[] = {
        {'1', 1}, {'9', 9}, {'a', 10}, {'A', 10}, {'b', 11}, {'B', 11}, {'z', 35}, {'Z', 35},
    };
    for (const auto& [c, position] : digits) {
        EXPECT_EQ(digit_position(c), position) << c;
        EXPECT_EQ(position_digit(position),
                  static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    // Most of these are the direct neighbours of the valid ranges, such as / and : around the
    // digits or @ before A. The byte 0xC1 is A with its top bit set, which is negative where char
    // is signed. Failures print the number because some of these have no visible form.
    for (char c : {'0', '#', ' ', '\x7f', '\xc1', '{', '@', '/', ':', '`'})
        EXPECT_EQ(digit_position(c), std::nullopt) << static_cast<int>(c);
    for (int position : {0, -1, 36, 100}) EXPECT_EQ(position_digit(position), std::nullopt);
    // Every position has exactly one digit, and it reads back as that position.
    for (int p = 1; p <= max_called_items; ++p) EXPECT_EQ(digit_position(*position_digit(p)), p);
}

TEST(HierarchyKeys, Classification) {
    // A leading 0 decides before the rest is looked at, so "0#?" is deleted and not damaged.
    // Length counts too: 101 digits still make a node, 102 are damaged.
    const std::pair<std::string, KeyKind> cases[] = {
        {"1", KeyKind::node},
        {"3b", KeyKind::node},
        {"3B", KeyKind::node},
        {"zzz", KeyKind::node},
        {std::string(101, '1'), KeyKind::node},
        {"0", KeyKind::deleted},
        {"01a", KeyKind::deleted},
        {"0#?", KeyKind::deleted},
        {"", KeyKind::damaged},
        {"10", KeyKind::damaged},  // 0 stands for no position
        {"3#", KeyKind::damaged},
        {"3 ", KeyKind::damaged},
        {"a-b", KeyKind::damaged},
        {std::string(102, '1'), KeyKind::damaged},
    };
    for (const auto& [key, kind] : cases) EXPECT_EQ(classify_key(key), kind) << key;
}

TEST(HierarchyKeys, LevelsPositionsAndParents) {
    struct Case {
        const char* key;
        std::size_t level;
        std::optional<int> position;
        const char* parent;
    };
    // The level is the number of digits, except that "0" is level 0. The position comes from the
    // last digit and the parent is what stands before it, in lower case: "1Zz" gives level 3,
    // position 35 and parent "1z". A key of one digit has the parent "0".
    const Case cases[] = {
        {"0", 0, std::nullopt, "0"}, {"3", 1, 3, "0"},     {"3b", 2, 11, "3"},   {"3B", 2, 11, "3"},
        {"A9", 2, 9, "a"},           {"12z", 3, 35, "12"}, {"1Zz", 3, 35, "1z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(key_level(c.key), c.level);
        EXPECT_EQ(key_position(c.key), c.position);
        EXPECT_EQ(parent_key(c.key), c.parent);
    }
}

TEST(HierarchyKeys, ChildKeys) {
    struct Case {
        std::string calling;
        int position;
        ChildKeyStatus status;
        const char* key;
    };
    // "0" is accepted as a calling item although it is no node, and it adds no digit of its own:
    // position 10 under it gives "a", not "0a". Every refusal comes with an empty key. A null key
    // here means that the long result is compared after the loop.
    const Case cases[] = {
        {"0", 1, ChildKeyStatus::made, "1"},
        {"0", 10, ChildKeyStatus::made, "a"},
        {"0", 35, ChildKeyStatus::made, "z"},
        {"3", 11, ChildKeyStatus::made, "3b"},
        {"3B", 1, ChildKeyStatus::made, "3b1"},  // written in lower case
        {"3", 0, ChildKeyStatus::no_such_position, ""},
        {"3", 36, ChildKeyStatus::no_such_position, ""},
        {std::string(100, '2'), 4, ChildKeyStatus::made, nullptr},
        {std::string(101, '2'), 4, ChildKeyStatus::calling_item_too_deep, ""},
        {"3#", 1, ChildKeyStatus::calling_item_not_a_node, ""},
        {"", 1, ChildKeyStatus::calling_item_not_a_node, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calling + " " + std::to_string(c.position));
        const ChildKey child = child_key(c.calling, c.position);
        EXPECT_EQ(child.status, c.status);
        if (c.key != nullptr) {
            EXPECT_EQ(child.key, c.key);
        }
    }
    const ChildKey deepest = child_key(std::string(100, '2'), 4);
    EXPECT_EQ(deepest.key, std::string(100, '2') + "4");
    EXPECT_EQ(deepest.key.size(), max_key_length);
}

TEST(HierarchyKeys, ComparisonWithoutRegardToCase) {
    EXPECT_TRUE(same_key("3b", "3B"));
    EXPECT_FALSE(same_key("3b", "3b1"));
    EXPECT_TRUE(key_begins_with("3B1", "3b"));
    EXPECT_FALSE(key_begins_with("3", "3b"));
    EXPECT_TRUE(is_called_item_key("3B", "3"));
    EXPECT_TRUE(is_called_item_key("3z", "3"));
    EXPECT_TRUE(is_called_item_key("7", "0"));
    EXPECT_FALSE(is_called_item_key("3", "3"));
    // Called items are exactly one level down, so "312" belongs to "31" and not to "3".
    EXPECT_FALSE(is_called_item_key("312", "3"));
    EXPECT_FALSE(is_called_item_key("4", "3"));
    EXPECT_FALSE(is_called_item_key("3#", "3"));
    // "03" is a deleted record's key, so it is not called from "0" although it starts with that
    // digit.
    EXPECT_FALSE(is_called_item_key("03", "0"));
    EXPECT_FALSE(is_called_item_key("b", ""));  // an empty calling key has no called items
    EXPECT_FALSE(is_called_item_key("3#1", "3#"));
    EXPECT_EQ(lower_key("3BzQ#"), "3bzq#");
}

// "Sorts after" compares the positions the digits stand for: a capital B
// is position 11 and sorts after a (10), although its byte is smaller.
TEST(HierarchyKeys, SortsAfterByDigitPositions) {
    struct Case {
        const char* a;
        const char* b;
        bool after;
    };
    // The first differing digit decides, so "3" sorts after "2z" in spite of being shorter. Where
    // one key begins the other, the longer sorts after. Keys that differ only in case are equal,
    // and neither sorts after the other.
    const Case cases[] = {
        {"b", "a", true},   {"B", "a", true},  {"a", "B", false}, {"a", "9", true},
        {"A", "9", true},   {"9", "a", false}, {"2", "1", true},  {"21", "2", true},
        {"2", "21", false}, {"3", "2z", true}, {"3", "3", false}, {"3B", "3b", false},
        {"1z", "2", false}, {"Z", "y", true},  {"y", "Z", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sorts_after(c.a, c.b), c.after) << c.a << " " << c.b;
}

TEST(HierarchyKeys, DeletedAndLoweredDigits) {
    // The first digit gives way to 0 and the rest stays, in lower case, so the depth of a deleted
    // key can still be read.
    EXPECT_EQ(deleted_key("3B1"), "0b1");
    EXPECT_EQ(deleted_key("z"), "0");
    struct Case {
        const char* key;
        std::size_t index;
        DigitLowering status;
        const char* lowered;
    };
    // Lowering a (10) crosses from letters to figures and gives 9. A 1 cannot be lowered, since 0
    // is no position. Index 2 of "31" lies past the end, and # is no digit; each of these leaves
    // the key empty.
    const Case cases[] = {
        {"b", 0, DigitLowering::lowered, "a"},       {"a", 0, DigitLowering::lowered, "9"},
        {"A", 0, DigitLowering::lowered, "9"},       {"2", 0, DigitLowering::lowered, "1"},
        {"3B1", 1, DigitLowering::lowered, "3a1"},   {"Z", 0, DigitLowering::lowered, "y"},
        {"1", 0, DigitLowering::not_lowerable, ""},  {"31", 2, DigitLowering::not_lowerable, ""},
        {"3#", 1, DigitLowering::not_lowerable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const LoweredKey l = lower_digit(c.key, c.index);
        EXPECT_EQ(l.status, c.status);
        EXPECT_EQ(l.key, c.lowered);
    }
}

}  // namespace
}  // namespace vod
