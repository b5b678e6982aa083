/*
 * Pins the rules of the item form with tables of inputs and expected results. A progress state
 * fixes the layout and the number of fields shown; Enter turns a state, a field and an empty flag
 * into the next state and field, while the other keys move within the shown count. Further cases
 * take an item record and ask which layout it has, what its text buffers hold and which entry it
 * lacks. The bar cases derive their buttons from the same states. The tests share just the two
 * layout constants.
 */
#include "items/item_form.hpp"

#include <gtest/gtest.h>

#include <map>

#include "items/add_editor.hpp"
#include "items/item_bar.hpp"

namespace vod {
namespace {

using S = ProgressState;
constexpr ItemLayout text = ItemLayout::text_button;
constexpr ItemLayout icon = ItemLayout::icon_button;

// Other tables here write states as plain numbers, so a changed enum value has to fail in this
// test. Text states lie in 0 to 9, icon states in 10 to 19.
TEST(ProgressStates, EveryStateHasItsLayoutAndFields) {
    struct Row {
        S state;
        int value;
        ItemLayout layout;
        int fields;
        // The field count cannot tell this: states 5 and 9 both show 4 fields, 16 and 19 both show
        // 5.
        bool complete;
    };
    const Row rows[] = {
        {S::text_new, 0, text, 1, false},
        {S::text_button_given, 1, text, 2, false},
        {S::text_item_path_given, 2, text, 3, false},
        {S::text_actuation_passed, 5, text, 4, false},
        {S::text_complete, 9, text, 4, true},
        {S::icon_new, 10, icon, 1, false},
        {S::icon_path_given, 11, icon, 2, false},
        {S::icon_item_path_given, 12, icon, 3, false},
        {S::icon_name_given, 13, icon, 4, false},
        {S::icon_actuation_passed, 16, icon, 5, false},
        {S::icon_complete, 19, icon, 5, true},
    };
    // A state added to all_progress_states without a row stops the test here; the loop over rows
    // would not notice it.
    ASSERT_EQ(std::size(rows), all_progress_states.size());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(static_cast<int>(r.state), r.value);
        const ProgressInfo info = progress_info(r.state);
        EXPECT_EQ(info.layout, r.layout);
        EXPECT_EQ(info.fields_shown, r.fields);
        EXPECT_EQ(info.complete, r.complete);
    }
}

TEST(ProgressStates, SwitchKeepsTheProgressThatHasACounterpart) {
    // The mapping is no plain offset of 10 and not its own inverse. 2 pairs with 13, while 12 goes
    // to 1 and 1 goes to 11, so two switches from 12 end one step lower.
    const std::map<int, int> expected{{0, 10}, {1, 11}, {2, 13}, {5, 16}, {9, 19}, {10, 0},
                                      {11, 1}, {12, 1}, {13, 2}, {16, 5}, {19, 9}};
    for (S s : all_progress_states) {
        const S to = switched_state(s);
        EXPECT_EQ(static_cast<int>(to), expected.at(static_cast<int>(s))) << static_cast<int>(s);
        EXPECT_NE(progress_info(to).layout, progress_info(s).layout);
    }
}

// The reveal rule over every state, every shown field and both entry kinds.
TEST(ProgressStates, EnterInTheAddEditor) {
    // revealed is the number of the field that becomes visible, 0 for none. The other pairs give
    // state and cursor before and after Enter.
    struct Row {
        int state;
        int field;
        bool empty;
        int state_after;
        int field_after;
        int revealed;
        bool switched;
    };
    std::vector<Row> rows;
    // Field 1: an empty entry switches the layout, the first text reveals
    // field 2, afterwards Enter only moves on.
    for (S s : all_progress_states) {
        const int v = static_cast<int>(s);
        rows.push_back({v, 1, true, static_cast<int>(switched_state(s)), 1, 0, true});
        // States 0 and 10 show a single field, so a given entry advances them to 1 or 11 and opens
        // field 2. In the other states field 2 is visible already and the state stays.
        if (v == 0 || v == 10)
            rows.push_back({v, 1, false, v + 1, 2, 2, false});
        else
            rows.push_back({v, 1, false, v, 2, 0, false});
    }
    // Progress advances from the last shown field: in state 2, Enter on field 3 gives 5 and
    // reveals field 4, while field 2 just passes the cursor on. The steps 5 to 9 and 16 to 19
    // complete the entry, reveal nothing and leave the cursor where it is.
    const Row fixed[] = {
        // Field 2: the item path must be given.
        {1, 2, true, 1, 2, 0, false},
        {1, 2, false, 2, 3, 3, false},
        {11, 2, true, 11, 2, 0, false},
        {11, 2, false, 12, 3, 3, false},
        {2, 2, true, 2, 2, 0, false},
        {2, 2, false, 2, 3, 0, false},
        {5, 2, false, 5, 3, 0, false},
        {9, 2, false, 9, 3, 0, false},
        {12, 2, false, 12, 3, 0, false},
        {13, 2, false, 13, 3, 0, false},
        {16, 2, false, 16, 3, 0, false},
        {19, 2, true, 19, 2, 0, false},
        // Field 3: the actuation character may be passed empty, the item
        // name may not.
        {2, 3, true, 5, 4, 4, false},
        {2, 3, false, 5, 4, 4, false},
        {12, 3, true, 12, 3, 0, false},
        {12, 3, false, 13, 4, 4, false},
        {5, 3, true, 5, 4, 0, false},
        {9, 3, false, 9, 4, 0, false},
        {13, 3, false, 13, 4, 0, false},
        {16, 3, true, 16, 4, 0, false},
        {19, 3, false, 19, 4, 0, false},
        // Field 4.
        {5, 4, true, 9, 4, 0, false},
        {5, 4, false, 9, 4, 0, false},
        {9, 4, true, 9, 4, 0, false},
        {9, 4, false, 9, 4, 0, false},
        {13, 4, true, 16, 5, 5, false},
        {13, 4, false, 16, 5, 5, false},
        {16, 4, true, 16, 5, 0, false},
        {19, 4, false, 19, 5, 0, false},
        // Field 5.
        {16, 5, true, 19, 5, 0, false},
        {16, 5, false, 19, 5, 0, false},
        {19, 5, true, 19, 5, 0, false},
    };
    rows.insert(rows.end(), std::begin(fixed), std::end(fixed));
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "state " << r.state << " field " << r.field
                                          << (r.empty ? " empty" : " given"));
        // Guards the table itself: a row must name a field that its state shows. A failed ASSERT
        // leaves the whole test, so later rows are not tried.
        ASSERT_LE(r.field, progress_info(static_cast<S>(r.state)).fields_shown);
        const AddEnterOutcome o = add_editor_enter(static_cast<S>(r.state), r.field, r.empty);
        EXPECT_EQ(static_cast<int>(o.state), r.state_after);
        EXPECT_EQ(o.field, r.field_after);
        EXPECT_EQ(o.revealed, r.revealed);
        EXPECT_EQ(o.switch_layout, r.switched);
        // A revealed field is the one the new state shows last.
        if (o.revealed != 0) {
            EXPECT_EQ(o.revealed, progress_info(o.state).fields_shown);
        }
        EXPECT_LE(o.field, progress_info(o.state).fields_shown);
    }
}

TEST(ItemForm, EnterInTheChangeEditor) {
    struct Row {
        ItemLayout layout;
        int field;
        bool empty;
        int field_after;
        bool switched;
    };
    // No progress state is involved; the cursor stops at field 4 for text and 5 for icon. An empty
    // field 2 holds it in both layouts. An empty field 3 lets it pass in the text layout but holds
    // it in the icon layout, where that field is the item name.
    const Row rows[] = {
        {text, 1, true, 1, true},   {text, 1, false, 2, false}, {icon, 1, true, 1, true},
        {icon, 1, false, 2, false}, {text, 2, true, 2, false},  {text, 2, false, 3, false},
        {icon, 2, true, 2, false},  {icon, 2, false, 3, false}, {text, 3, true, 4, false},
        {text, 3, false, 4, false}, {icon, 3, true, 3, false},  {icon, 3, false, 4, false},
        {text, 4, false, 4, false}, {icon, 4, true, 5, false},  {icon, 5, false, 5, false},
    };
    for (const Row& r : rows) {
        const ChangeEnterOutcome o = change_editor_enter(r.layout, r.field, r.empty);
        EXPECT_EQ(o.field, r.field_after) << static_cast<int>(r.layout) << " field " << r.field;
        EXPECT_EQ(o.switch_layout, r.switched);
    }
}

TEST(ItemForm, MovementStaysOnShownFields) {
    struct Row {
        int field;
        int key;
        int shown;
        int after;
    };
    // Up stops at 1 and Down at the shown count, without wrapping round. End goes to the last
    // shown field, not the layout's last, so with one field shown it stays on 1. Tab leaves the
    // field unchanged.
    const Row rows[] = {
        {1, item_code::up_key, 4, 1},   {3, item_code::up_key, 4, 2},
        {2, item_code::down_key, 2, 2},  // state 1: field 3 is not shown yet
        {2, item_code::down_key, 3, 3}, {5, item_code::down_key, 5, 5},
        {4, item_code::home, 5, 1},     {1, item_code::end, 5, 5},  // state 16
        {1, item_code::end, 1, 1},      {2, item_code::tab, 4, 2},
    };
    for (const Row& r : rows)
        EXPECT_EQ(field_after_key(r.field, r.key, r.shown), r.after)
            << r.field << " key " << r.key << " of " << r.shown;
}

TEST(ItemForm, FieldsOfBothLayouts) {
    EXPECT_EQ(field_count(text), 4);
    EXPECT_EQ(field_count(icon), 5);
    struct Row {
        ItemLayout layout;
        int field;
        std::string_view label;
        int width;
    };
    // A field number means nothing without its layout: the actuation character is field 3 for text
    // and 4 for icon, because the icon layout puts the item name before it.
    const Row rows[] = {
        {text, 1, "Button text:", 40},
        {text, 2, "Item path\\filename:", 60},
        {text, 3, "Actuation character:", 1},
        {text, 4, "Report starting line:", 10},
        {icon, 1, "Button icon path\\filename:", 60},
        {icon, 2, "Item path\\filename:", 60},
        {icon, 3, "Item name:", 40},
        {icon, 4, "Actuation character:", 1},
        {icon, 5, "Report starting line:", 10},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(form_field_rule(r.layout, r.field).label, r.label);
        EXPECT_EQ(form_field_rule(r.layout, r.field).width, r.width);
    }
    // Codes count down from 0xFF, so field k has 0x100 - k and field 5 gives 0xFB. A code that
    // belongs to no field, such as 0x85, gives 0.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(field_of_area_code(field_area_code(k)), k);
    EXPECT_EQ(field_area_code(1), 0xFF);
    EXPECT_EQ(field_area_code(5), 0xFB);
    EXPECT_EQ(field_of_area_code(0x85), 0);
}

TEST(ItemForm, AnEmptyButtonTextMeansTheIconLayout) {
    ItemRecord r;
    EXPECT_EQ(layout_of_record(r), icon);
    r.button_text = "x";
    EXPECT_EQ(layout_of_record(r), text);
}

TEST(ItemForm, ReportStartingLineConversion) {
    struct Row {
        std::string_view typed;
        std::int32_t value;
        std::string_view shown;
    };
    // Leading blanks and tabs are skipped, then come an optional sign and digits up to the first
    // other character. In "- 5" the blank ends the number before any digit, which gives 0. Too
    // many digits wrap at 32 bits: 9999999999 less twice 4294967296 is 1410065407.
    const Row rows[] = {
        {"  -12abc", -12, "-12"},
        {"abc", 0, ""},
        {"", 0, ""},
        {"\t+7", 7, "7"},
        {"42", 42, "42"},
        {"- 5", 0, ""},
        {"0012x3", 12, "12"},
        {"9999999999", 1410065407, "1410065407"},
        {"-0", 0, ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(report_line_value(r.typed), r.value) << r.typed;
        // Zero is shown as empty text, so "-0" and "abc" both come back blank.
        EXPECT_EQ(report_line_text(report_line_value(r.typed)), r.shown) << r.typed;
    }
}

TEST(ItemForm, ItemNumberShowsItsLow16BitsSigned) {
    EXPECT_EQ(item_number_text(1), "1");
    EXPECT_EQ(item_number_text(32767), "32767");
    // Shown as stored, past 16 bits too.
    EXPECT_EQ(item_number_text(40000), "40000");
    // Cut to 16 bits this would read 1, and 40000 above would read -25536 as a signed value, so
    // both tell a truncating conversion from a full one.
    EXPECT_EQ(item_number_text(65537), "65537");
    EXPECT_EQ(item_number_text(2147483647), "2147483647");
}

TEST(ItemForm, BuffersComeFromTheRecord) {
    ItemRecord r;
    EXPECT_EQ(buffers_from_record(r).actuation, "");
    EXPECT_EQ(buffers_from_record(r).report_line, "");
    r.actuation_char = 'Q';
    r.report_start_line = -4;
    EXPECT_EQ(buffers_from_record(r).actuation, "Q");
    EXPECT_EQ(buffers_from_record(r).report_line, "-4");
}

// The add editor's bars and their position mapping, over every state.
TEST(ItemForm, SaveChecksTheEntriesOfItsLayout) {
    struct Case {
        ItemLayout layout;
        const char* button_text;
        const char* icon_path;
        const char* item_name;
        const char* message;  // nullptr: complete
        int field;
    };
    // Entries of the other layout do not count: the first case has an icon path and a name and
    // still lacks its button text. With both icon entries empty, the path is reported before the
    // name.
    const Case cases[] = {
        {ItemLayout::text_button, "", "I.PCX", "Name", "Enter button text.", 1},
        {ItemLayout::text_button, "City", "", "", nullptr, 0},
        {ItemLayout::icon_button, "City", "", "", "Enter icon path\\filename.", 1},
        {ItemLayout::icon_button, "", "I.PCX", "", "Enter item name.", 3},
        {ItemLayout::icon_button, "", "", "Name", "Enter icon path\\filename.", 1},
        {ItemLayout::icon_button, "", "I.PCX", "Name", nullptr, 0},
    };
    for (const Case& c : cases) {
        ItemRecord r;
        r.button_text = c.button_text;
        r.icon_path = c.icon_path;
        r.item_name = c.item_name;
        const auto missing = missing_entry(r, c.layout);
        // This check and the skip below ensure that missing holds a value and c.message is not
        // null when they are compared.
        ASSERT_EQ(missing.has_value(), c.message != nullptr) << c.button_text << "|" << c.icon_path;
        if (!missing) continue;
        EXPECT_EQ(missing->message, c.message);
        EXPECT_EQ(missing->field, c.field);
    }
    ItemRecord both;
    both.button_text = "City";
    both.icon_path = "I.PCX";
    both.item_name = "Name";
    // These locals hide the layout constants of the same names, so the layouts are spelled out
    // below. keep_layout_fields clears in place, hence one copy for each layout.
    ItemRecord text = both, icon = both;
    keep_layout_fields(text, ItemLayout::text_button);
    keep_layout_fields(icon, ItemLayout::icon_button);
    EXPECT_EQ(text.button_text, "City");
    EXPECT_TRUE(text.icon_path.empty() && text.item_name.empty());
    EXPECT_TRUE(icon.button_text.empty());
    EXPECT_EQ(icon.item_name, "Name");
}

TEST(AddEditorBar, ButtonsAndCodesOfEveryState) {
    for (S s : all_progress_states) {
        // The flag matters in state 0 alone, where it adds the Search button and raises the count
        // from 1 to 2.
        for (bool items : {false, true}) {
            const auto buttons = add_bar_buttons(s, items);
            const int n = static_cast<int>(buttons.size());
            const int v = static_cast<int>(s);
            int expected_n = 3;
            if (v == 0)
                expected_n = items ? 2 : 1;
            else if (v == 1 || v == 10 || v == 11)
                expected_n = 2;
            else if (v == 9 || v == 19)
                expected_n = 4;
            ASSERT_EQ(n, expected_n) << "state " << v;
            EXPECT_EQ(buttons.back().caption, " Escape ");
            // Positions count from 1, the vector from 0. add_bar_code gets the button count but
            // not the items flag, so in state 0 the count has to tell it whether Search is there.
            // Positions off either end give 0.
            for (int p = 1; p <= n; ++p) {
                EXPECT_EQ(add_bar_code(s, n, p), buttons[static_cast<std::size_t>(p - 1)].code)
                    << "state " << v << " position " << p;
                EXPECT_EQ(buttons[static_cast<std::size_t>(p - 1)].caption.size(), 8u);
            }
            EXPECT_EQ(add_bar_code(s, n, 0), 0);
            EXPECT_EQ(add_bar_code(s, n, n + 1), 0);
        }
    }
    EXPECT_EQ(add_bar_buttons(S::text_complete, false)[0].caption, "Continue");
    EXPECT_EQ(add_bar_buttons(S::text_new, true)[0].caption, " Search ");
    EXPECT_EQ(add_bar_buttons(S::icon_item_path_given, false)[0].caption, "  View  ");
}

TEST(AddEditorBar, FocusStaysOnTheSameButton) {
    // The focus keeps its distance from the right end: last position + new count - last count. 2
    // of 2 becomes 2 + 3 - 2 = 3 on a bar of three, and 1 of 4 gives 1 + 2 - 4 = -1 on a bar of
    // two, raised to 1.
    BarFocus focus;
    EXPECT_EQ(focus.first_focus(2), 2);  // first time: the rightmost
    focus.last_position = 2;
    focus.last_count = 2;
    EXPECT_EQ(focus.first_focus(3), 3);  // "  View  " appeared at the left
    focus.last_position = 1;
    focus.last_count = 4;
    EXPECT_EQ(focus.first_focus(2), 1);  // would be -1: kept on the bar
}

}  // namespace
}  // namespace vod
