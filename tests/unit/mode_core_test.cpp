// The transition table of add mode and change mode: every state class of
// the two modes against every command, each combination matched by exactly
// one row written from the modes' rules, and named on failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "hierarchy/hierarchy_codes.hpp"
#include "hierarchy/mode_core.hpp"
#include "hierarchy/mode_loop.hpp"

namespace vod {
// Readable failures: the state's flags and the effects by name.
void PrintTo(const ModeState& s, std::ostream* os) {
    // The names must follow the order of the ModeFocus values, which index this array. Mode and
    // view are not printed here; the trace in the table test gives both.
    const char* focus[] = {"bar", "item list", "called list"};
    *os << "{focus " << focus[static_cast<int>(s.focus)] << (s.pending ? ", pending" : "")
        << (s.selected ? ", selected" : "") << (s.open ? ", open" : "")
        << (s.store_next ? ", store next" : "") << (s.leave ? ", leave" : "") << "}";
}
// Found through the effect types' own namespace, as a variant is printed.
namespace mode_effect {
void PrintTo(const Effect& e, std::ostream* os) {
    // e.index() picks the name, so the names must stand in the order of the alternatives of
    // Effect. An effect added in the middle needs its name at the same place, or failures show the
    // wrong one.
    const char* names[] = {"message_select", "select_entry",
                           "point_called",   "unhighlight_called",
                           "select_free",    "place_item",
                           "replace_item",   "store",
                           "save",           "empty_slot",
                           "undo_change",    "define",
                           "hotspot",        "redraw_highlights",
                           "walk",           "tab_highlight",
                           "called_top_row", "move",
                           "confirm_leave",  "abandon",
                           "restore",        "finish"};
    *os << names[e.index()];
    // Adds the arguments that tell two effects of one type apart, such as walk(up) and walk(down).
    // An effect without a branch here prints its name alone.
    std::visit(
        [os](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The branch has to be chosen at compile time, because the lambda is instantiated for
            // each effect type and a member such as row_code need not exist in the others.
            if constexpr (std::is_same_v<T, mode_effect::SelectEntry> ||
                          std::is_same_v<T, mode_effect::PointCalled>)
                *os << "(" << x.row_code << ")";
            else if constexpr (std::is_same_v<T, mode_effect::Define>)
                *os << (x.menu ? "(menu)" : "(program)");
            else if constexpr (std::is_same_v<T, mode_effect::Hotspot>)
                *os << "(" << static_cast<int>(x.selection) << ")";
            else if constexpr (std::is_same_v<T, mode_effect::Walk>)
                *os << (x.down ? "(down)" : "(up)");
            else if constexpr (std::is_same_v<T, mode_effect::TabHighlight>)
                *os << (x.first_item_row ? "(first item row)" : "(none)");
            else if constexpr (std::is_same_v<T, mode_effect::Move>)
                *os << "(list " << static_cast<int>(x.list) << ", key " << x.key << ")";
        },
        e);
}
}  // namespace mode_effect

namespace {

namespace code = hierarchy_code;
using K = ModeKind;
using F = ModeFocus;
namespace cmd = mode_command;
namespace fx = mode_effect;

// What the Called Items table looks like to the step.
enum class View {
    free,    // two called items; the selection on the first free slot
    stored,  // two called items; a stored viewable item node selected
    menu,    // two called items; a stored menu selected
    full,    // 35 called items (every row used); an external program selected
    empty,   // no called item; the first slot free and selected
};
// A view added to the enum is tested only when it is listed here too; the 5 in the count at the
// end of the table test must then grow with it.
constexpr View all_views[] = {View::free, View::stored, View::menu, View::full, View::empty};

// Turns a view into the ModeView that step gets. Free and stored differ in the selection alone:
// both have rows 0 and 1 used and a free slot, but selected_free is true only for the first.
ModeView view_of(View v) {
    ModeView m;
    if (v == View::full)
        m.row_used.fill(true);
    else if (v != View::empty)
        m.row_used[0] = m.row_used[1] = true;
    m.free_slot = v != View::full;
    m.selected_free = v == View::free || v == View::empty;
    // SelectedNode::other also serves the views whose selected slot is free. Only a menu or a
    // program leads to a Define when a pass opens the selection.
    m.selected_node = v == View::menu   ? SelectedNode::menu
                      : v == View::full ? SelectedNode::program
                                        : SelectedNode::other;
    return m;
}

const char* name(View v) {
    switch (v) {
        case View::free:
            return "free slot selected";
        case View::stored:
            return "stored item selected";
        case View::menu:
            return "stored menu selected";
        case View::full:
            return "35 items, a program selected";
        case View::empty:
            return "no called item";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn about a view without a name.
    return "?";
}
const char* name(K k) {
    return k == K::add ? "add mode" : "change mode";
}
const char* name(F f) {
    // The last branch takes whatever is neither of the first two, so a focus added later would be
    // reported as the called list.
    return f == F::bar         ? "bar focused"
           : f == F::item_list ? "item list focused"
                               : "called list focused";
}

// Every command: the wait's codes and the effects' replies.
enum class Cmd {
    // The values index command_names and the table test runs through them by number, so they must
    // stay without gaps and in the order of the names. A new command belongs before abandon_no,
    // whose value gives the count.
    item_row,
    called_row_used,
    called_row_empty,
    enter,
    continue_button,
    save,
    undo,
    up,
    down,
    menu,
    ext_prog,
    hotspot,
    tab,
    alt,
    home,
    end,
    up_key,
    down_key,
    page_up,
    page_down,
    items_page_up,
    items_page_down,
    called_page_up,
    called_page_down,
    escape_key,
    escape,
    other,
    pass,
    placed,
    not_placed,
    stored,
    not_stored,
    saved,
    not_saved,
    defined_saved,
    defined_saved_not_written,
    defined_left,
    defined_moved_up,
    hotspot_marked,
    hotspot_marked_not_written,
    hotspot_not_marked,
    hotspot_not_started,
    walked,
    not_walked,
    moved_highlighted,
    moved_unhighlighted,
    abandon_yes,
    abandon_no,
};
constexpr int command_count = static_cast<int>(Cmd::abandon_no) + 1;

// The size is fixed: one name too many does not compile, but one too few leaves a null pointer at
// the end, and the names after the gap belong to the wrong commands.
const char* const command_names[command_count] = {
    "item row C9h",
    "used called row FEh",
    "empty called row FDh",
    "Enter",
    "Continue",
    "Save",
    "Undo",
    "Up button",
    "Down button",
    "Menu",
    "Ext Prog",
    "Hotspot",
    "Tab",
    "Alt",
    "Home",
    "End",
    "Up arrow",
    "Down arrow",
    "PgUp",
    "PgDn",
    "items bar page up 93h",
    "items bar page down 94h",
    "called bar page up 9Bh",
    "called bar page down 9Ch",
    "Esc",
    "Escape button",
    "F1 (no command)",
    "pass",
    "placed",
    "not placed",
    "stored",
    "not stored",
    "saved",
    "not saved",
    "definition saved",
    "definition saved, write failed",
    "definition left",
    "definition moved up",
    "hotspot marked",
    "hotspot marked, write failed",
    "hotspot not marked",
    "hotspot not started",
    "walked",
    "not walked",
    "moved, a row highlighted",
    "moved, no row highlighted",
    "abandon: yes",
    "abandon: no",
};

// Turns a Cmd into the command that step takes. Keys, buttons and rows arrive as a code in Key.
// Replies to effects have types of their own that carry the outcome, and each outcome tried is a
// Cmd of its own.
ModeCommand command_of(Cmd c) {
    auto defined = [](DefinitionEnd end, bool ok) { return cmd::Defined{end, ok}; };
    auto hotspot = [](HotspotOutcome outcome, bool ok) { return cmd::HotspotEnded{outcome, ok}; };
    switch (c) {
        case Cmd::item_row:
            return cmd::Key{0xC9};
        // FEh falls on a used row and FDh on an empty one when there are two called items. In the
        // other views the names do not hold: with 35 items FDh is used as well, and with none FEh
        // is empty. The table therefore has separate rows for View::full and View::empty.
        case Cmd::called_row_used:
            return cmd::Key{0xFE};
        case Cmd::called_row_empty:
            return cmd::Key{0xFD};
        case Cmd::enter:
            return cmd::Key{code::enter};
        case Cmd::continue_button:
            return cmd::Key{code::continue_button};
        case Cmd::save:
            return cmd::Key{code::save};
        case Cmd::undo:
            return cmd::Key{code::undo};
        case Cmd::up:
            return cmd::Key{code::up};
        case Cmd::down:
            return cmd::Key{code::down};
        case Cmd::menu:
            return cmd::Key{code::menu};
        case Cmd::ext_prog:
            return cmd::Key{code::ext_prog};
        case Cmd::hotspot:
            return cmd::Key{code::hotspot};
        case Cmd::tab:
            return cmd::Key{code::tab};
        case Cmd::alt:
            return cmd::Key{code::alt};
        case Cmd::home:
            return cmd::Key{code::home};
        case Cmd::end:
            return cmd::Key{code::end};
        case Cmd::up_key:
            return cmd::Key{code::up_key};
        case Cmd::down_key:
            return cmd::Key{code::down_key};
        case Cmd::page_up:
            return cmd::Key{code::page_up};
        case Cmd::page_down:
            return cmd::Key{code::page_down};
        case Cmd::items_page_up:
            return cmd::Key{code::items_page_up};
        case Cmd::items_page_down:
            return cmd::Key{code::items_page_down};
        case Cmd::called_page_up:
            return cmd::Key{code::called_page_up};
        case Cmd::called_page_down:
            return cmd::Key{code::called_page_down};
        case Cmd::escape_key:
            return cmd::Key{code::escape_key};
        case Cmd::escape:
            return cmd::Key{code::escape};
        case Cmd::other:
            return cmd::Key{0x3B};
        case Cmd::pass:
            return cmd::Pass{};
        case Cmd::placed:
            return cmd::Placed{true};
        case Cmd::not_placed:
            return cmd::Placed{false};
        case Cmd::stored:
            return cmd::Stored{true};
        case Cmd::not_stored:
            return cmd::Stored{false};
        case Cmd::saved:
            return cmd::Saved{true};
        case Cmd::not_saved:
            return cmd::Saved{false};
        // The ends saved and marked come with the flag both ways, since a change can reach the
        // slot while the file is not written. The other ends are tried with false alone.
        case Cmd::defined_saved:
            return defined(DefinitionEnd::saved, true);
        case Cmd::defined_saved_not_written:
            return defined(DefinitionEnd::saved, false);
        case Cmd::defined_left:
            return defined(DefinitionEnd::left, false);
        case Cmd::defined_moved_up:
            return defined(DefinitionEnd::moved_up, false);
        case Cmd::hotspot_marked:
            return hotspot(HotspotOutcome::marked, true);
        case Cmd::hotspot_marked_not_written:
            return hotspot(HotspotOutcome::marked, false);
        case Cmd::hotspot_not_marked:
            return hotspot(HotspotOutcome::not_marked, false);
        case Cmd::hotspot_not_started:
            return hotspot(HotspotOutcome::not_started, false);
        case Cmd::walked:
            return cmd::Walked{true};
        case Cmd::not_walked:
            return cmd::Walked{false};
        case Cmd::moved_highlighted:
            return cmd::Moved{true};
        case Cmd::moved_unhighlighted:
            return cmd::Moved{false};
        case Cmd::abandon_yes:
            return cmd::Answered{true};
        case Cmd::abandon_no:
            return cmd::Answered{false};
    }
    return {};
}

// A row applies to the states it names (an empty list or no value: any).
// "armed" is add mode's store-next flag and change mode's open flag.
struct Match {
    // The table fills these members by position. {{K::add}, {}, yes, any, any, {}} is add mode
    // with an item pending, whatever the focus, the selection, the armed flag and the view.
    // Members left off at the end count as any through their defaults.
    std::vector<K> kind = {};
    std::vector<F> focus = {};
    std::optional<bool> pending = std::nullopt;
    std::optional<bool> selected = std::nullopt;
    // state_of puts this into a different flag for each mode, so a row that tests it must name its
    // kind as well.
    std::optional<bool> armed = std::nullopt;
    std::vector<View> view = {};
};
// What changes; the rest of the state stays.
struct Change {
    // These are filled by position too: {{}, no, {}, no} clears pending and open and leaves focus
    // and selected alone.
    std::optional<F> focus = std::nullopt;
    // A reply sets this, not the key: Enter only gives PlaceItem, and Placed{true} makes the item
    // pending. Store and Save leave it set until Stored{true} or Saved{true} comes back, so a
    // store or save that fails loses nothing. Undo clears it at once.
    std::optional<bool> pending = std::nullopt;
    // Without a selection, change mode answers an item row, Enter, Menu, Ext Prog and, with
    // nothing pending, Down with MessageSelect. A walk, moving up out of a definition, and a move
    // that highlights no row take the selection away.
    std::optional<bool> selected = std::nullopt;
    // Change mode's wish to open what is selected. Pointing at a used called row sets it, and so
    // does Enter in the called list with a selection. The next pass clears it, and gives Define if
    // a menu or a program is selected.
    std::optional<bool> open = std::nullopt;
    // Add mode's wish to store at the next pass. A marked hotspot sets it, even when its own write
    // failed. The pass clears it in the same step that gives Store, so one marking stores once.
    std::optional<bool> store_next = std::nullopt;
    // Goes together with Finish in the table. Esc with something pending gives neither: it asks
    // first, and only a yes leaves.
    std::optional<bool> leave = std::nullopt;
};
// One expected transition. The effects are compared as a list, so their order counts: SelectFree
// comes before PlaceItem so that the item goes into the free slot and not where the selection was.
struct Row {
    Cmd cmd;
    Match match;
    Change change;
    std::vector<Effect> effects;
};

template <class T>
bool in(const std::vector<T>& set, T value) {
    // An empty list sets no condition, so a list left out makes a row match more, not less.
    if (set.empty()) return true;
    for (T v : set)
        if (v == value) return true;
    return false;
}
bool fits(const std::optional<bool>& want, bool value) {
    return !want || *want == value;
}

// An optional without a value. In a Change, no is a value and clears the flag, while {} leaves the
// flag as it is.
constexpr std::optional<bool> any;
constexpr bool yes = true;
constexpr bool no = false;
// rows_free, rows_stored and View::full divide the five views into three groups without overlap;
// not_empty with View::empty, and not_full with View::full, divide them into two. The table relies
// on this to have one row for a combination, so a new view must be entered in the lists it fits.
const std::vector<View> rows_free{View::free, View::empty};     // the selected slot is free
const std::vector<View> rows_stored{View::stored, View::menu};  // a stored node, a free slot after
const std::vector<View> not_empty{View::free, View::stored, View::menu, View::full};
const std::vector<View> not_full{View::free, View::stored, View::menu, View::empty};

// Takes the key first and the list second, the other way round from Move itself.
Effect move(int key, MovedList list) {
    return fx::Move{list, key};
}
Effect hotspot(AddModeSelection s) {
    return fx::Hotspot{s};
}

// Builds the expected transitions, first as one literal, then with push_back. Row order has no
// meaning: exactly one row must match, so a special case cannot simply stand before a general one,
// and the conditions must exclude each other. An item row in add mode shows how: bar or item list
// against called list, with rows_free and with rows_stored, makes four rows, and View::full is a
// fifth without PlaceItem, as no slot is free.
std::vector<Row> expected_table() {
    const Change stay{};
    // An effect is only named here; its outcome arrives later as a command with its own rows.
    // Adding an item runs like this: Enter in the item list gives PlaceItem, Placed{true} sets
    // pending, Continue gives Store, and Stored{true} clears pending. While the item is pending,
    // Up, Down and Alt do nothing from the item list.
    std::vector<Row> t = {
        // An item row: add mode places the entry in the first free slot,
        // change mode puts it in the selected called item.
        {Cmd::item_row,
         {{K::add}, {F::bar, F::item_list}, any, any, any, rows_free},
         stay,
         {fx::SelectEntry{0xC9}, fx::PlaceItem{}}},
        {Cmd::item_row,
         {{K::add}, {F::called_list}, any, any, any, rows_free},
         {F::item_list},
         {fx::SelectEntry{0xC9}, fx::SelectFree{}, fx::PlaceItem{}}},
        {Cmd::item_row,
         {{K::add}, {F::bar, F::item_list}, any, any, any, rows_stored},
         stay,
         {fx::SelectEntry{0xC9}, fx::SelectFree{}, fx::PlaceItem{}}},
        {Cmd::item_row,
         {{K::add}, {F::called_list}, any, any, any, rows_stored},
         {F::item_list},
         {fx::SelectEntry{0xC9}, fx::SelectFree{}, fx::PlaceItem{}}},
        {Cmd::item_row,
         {{K::add}, {}, any, any, any, {View::full}},
         stay,
         {fx::SelectEntry{0xC9}, fx::SelectFree{}}},
        {Cmd::item_row,
         {{K::change}, {}, any, yes, any, {}},
         stay,
         {fx::SelectEntry{0xC9}, fx::ReplaceItem{}}},
        {Cmd::item_row,
         {{K::change}, {}, any, no, any, {}},
         stay,
         {fx::SelectEntry{0xC9}, fx::MessageSelect{}}},

        // A Called Items row: only a used one is pointed at; change mode
        // selects it (and opens a menu or a program), never with a change
        // pending.
        {Cmd::called_row_used,
         {{K::add}, {}, any, any, any, not_empty},
         {F::called_list},
         {fx::PointCalled{0xFE}}},
        {Cmd::called_row_used, {{K::add}, {}, any, any, any, {View::empty}}, {F::called_list}, {}},
        {Cmd::called_row_used,
         {{K::change}, {}, no, any, any, not_empty},
         {F::called_list, {}, yes, yes},
         {fx::PointCalled{0xFE}}},
        {Cmd::called_row_used, {{K::change}, {}, no, any, any, {View::empty}}, stay, {}},
        {Cmd::called_row_used, {{K::change}, {}, yes, any, any, {}}, stay, {}},
        {Cmd::called_row_empty, {{K::add}, {}, any, any, any, not_full}, {F::called_list}, {}},
        {Cmd::called_row_empty,
         {{K::add}, {}, any, any, any, {View::full}},
         {F::called_list},
         {fx::PointCalled{0xFD}}},
        {Cmd::called_row_empty,
         {{K::change}, {}, no, any, any, {View::full}},
         {F::called_list, {}, yes, yes},
         {fx::PointCalled{0xFD}}},
        {Cmd::called_row_empty, {{K::change}, {}, no, any, any, not_full}, stay, {}},
        {Cmd::called_row_empty, {{K::change}, {}, yes, any, any, {}}, stay, {}},

        // Enter.
        {Cmd::enter,
         {{K::add}, {F::called_list}, any, any, any, {View::full}},
         stay,
         {fx::UnhighlightCalled{}, fx::SelectFree{}}},
        {Cmd::enter,
         {{K::add}, {F::called_list}, any, any, any, not_full},
         {F::item_list},
         {fx::UnhighlightCalled{}, fx::SelectFree{}, fx::PlaceItem{}}},
        {Cmd::enter, {{K::add}, {F::item_list}, any, any, any, rows_free}, stay, {fx::PlaceItem{}}},
        {Cmd::enter,
         {{K::add}, {F::item_list}, any, any, any, rows_stored},
         stay,
         {fx::SelectFree{}, fx::PlaceItem{}}},
        {Cmd::enter,
         {{K::add}, {F::item_list}, any, any, any, {View::full}},
         stay,
         {fx::SelectFree{}}},
        {Cmd::enter, {{K::add}, {F::bar}, any, any, any, {}}, stay, {}},
        {Cmd::enter, {{K::change}, {}, any, no, any, {}}, stay, {fx::MessageSelect{}}},
        {Cmd::enter, {{K::change}, {F::called_list}, any, yes, any, {}}, {{}, {}, {}, yes}, {}},
        {Cmd::enter, {{K::change}, {F::item_list}, any, yes, any, {}}, stay, {fx::ReplaceItem{}}},
        {Cmd::enter, {{K::change}, {F::bar}, any, yes, any, {}}, stay, {}},

        // "Continue" stores a pending item; "  Save  " writes a pending
        // change; "  Undo  " takes either back.
        {Cmd::continue_button,
         {{K::add}, {}, yes, any, any, {}},
         {{}, {}, {}, {}, no},
         {fx::Store{}}},
        {Cmd::continue_button, {{K::add}, {}, no, any, any, {}}, stay, {}},
        {Cmd::continue_button, {{K::change}, {}, any, any, any, {}}, stay, {}},
        {Cmd::save, {{K::change}, {}, yes, any, any, {}}, stay, {fx::Save{}}},
        {Cmd::save, {{K::change}, {}, no, any, any, {}}, stay, {}},
        {Cmd::save, {{K::add}, {}, any, any, any, {}}, stay, {}},
        {Cmd::undo, {{K::add}, {}, yes, any, any, {}}, {{}, no}, {fx::EmptySlot{}}},
        {Cmd::undo, {{K::change}, {}, yes, any, any, {}}, {{}, no}, {fx::UndoChange{}}},
        {Cmd::undo, {{}, {}, no, any, any, {}}, stay, {}},

        // Up and Down, never with anything pending; change mode's Down
        // needs a selected called item.
        {Cmd::up, {{}, {}, yes, any, any, {}}, stay, {}},
        {Cmd::up, {{K::add}, {F::bar, F::item_list}, no, any, any, {}}, stay, {fx::Walk{false}}},
        {Cmd::up, {{K::add}, {F::called_list}, no, any, any, {}}, {F::bar}, {fx::Walk{false}}},
        {Cmd::up, {{K::change}, {}, no, any, any, {}}, stay, {fx::Walk{false}}},
        {Cmd::down, {{}, {}, yes, any, any, {}}, stay, {}},
        {Cmd::down, {{K::add}, {F::bar, F::item_list}, no, any, any, {}}, stay, {fx::Walk{true}}},
        {Cmd::down, {{K::add}, {F::called_list}, no, any, any, {}}, {F::bar}, {fx::Walk{true}}},
        {Cmd::down, {{K::change}, {}, no, yes, any, {}}, stay, {fx::Walk{true}}},
        {Cmd::down, {{K::change}, {}, no, no, any, {}}, stay, {fx::MessageSelect{}}},

        // Hotspot: add mode says what it holds; change mode's own checks
        // run in the effect.
        {Cmd::hotspot,
         {{K::add}, {}, yes, any, any, {}},
         stay,
         {hotspot(AddModeSelection::pending)}},
        {Cmd::hotspot,
         {{K::add}, {F::called_list}, no, any, any, {View::stored, View::menu, View::full}},
         stay,
         {hotspot(AddModeSelection::stored_item)}},
        {Cmd::hotspot,
         {{K::add}, {F::called_list}, no, any, any, rows_free},
         stay,
         {hotspot(AddModeSelection::nothing)}},
        {Cmd::hotspot,
         {{K::add}, {F::bar, F::item_list}, no, any, any, {}},
         stay,
         {hotspot(AddModeSelection::nothing)}},
        {Cmd::hotspot,
         {{K::change}, {}, any, any, any, {}},
         stay,
         {hotspot(AddModeSelection::nothing)}},

        // Tab: from the bar to the item list, from a list to the bar.
        {Cmd::tab, {{}, {F::bar}, any, any, any, {}}, {F::item_list}, {fx::TabHighlight{true}}},
        {Cmd::tab,
         {{}, {F::item_list, F::called_list}, any, any, any, {}},
         {F::bar},
         {fx::TabHighlight{false}}},

        // Alt: between the two lists.
        {Cmd::alt,
         {{K::add}, {F::called_list}, any, any, any, {}},
         {F::item_list},
         {fx::UnhighlightCalled{}, fx::SelectFree{}}},
        {Cmd::alt, {{K::change}, {F::called_list}, any, any, any, {}}, {F::item_list}, {}},
        {Cmd::alt, {{}, {F::bar}, any, any, any, {}}, stay, {}},
        {Cmd::alt, {{}, {F::item_list}, yes, any, any, {}}, stay, {}},
        {Cmd::alt, {{}, {F::item_list}, no, any, any, {View::empty}}, stay, {}},
        {Cmd::alt,
         {{K::add}, {F::item_list}, no, any, any, not_empty},
         {F::called_list},
         {fx::CalledTopRow{}}},
        {Cmd::alt,
         {{K::change}, {F::item_list}, no, no, any, not_empty},
         {F::called_list, {}, yes},
         {fx::PointCalled{0xFF}}},
        {Cmd::alt, {{K::change}, {F::item_list}, no, yes, any, not_empty}, {F::called_list}, {}},

        // Esc and " Escape ": leave, after asking when anything is pending.
        {Cmd::escape_key, {{}, {}, yes, any, any, {}}, stay, {fx::ConfirmLeave{}}},
        {Cmd::escape_key, {{}, {}, no, any, any, {}}, {{}, {}, {}, {}, {}, yes}, {fx::Finish{}}},
        {Cmd::escape, {{}, {}, yes, any, any, {}}, stay, {fx::ConfirmLeave{}}},
        {Cmd::escape, {{}, {}, no, any, any, {}}, {{}, {}, {}, {}, {}, yes}, {fx::Finish{}}},
        {Cmd::other, {}, stay, {}},

        // The start of a pass: a marked hotspot's item is stored; a menu or
        // a program just selected opens.
        {Cmd::pass, {{K::add}, {}, any, any, yes, {}}, {{}, {}, {}, {}, no}, {fx::Store{}}},
        {Cmd::pass, {{K::add}, {}, any, any, no, {}}, stay, {}},
        {Cmd::pass,
         {{K::change}, {}, any, yes, yes, {View::menu}},
         {{}, {}, {}, no},
         {fx::Define{true}}},
        {Cmd::pass,
         {{K::change}, {}, any, yes, yes, {View::full}},
         {{}, {}, {}, no},
         {fx::Define{false}}},
        {Cmd::pass,
         {{K::change}, {}, any, yes, yes, {View::free, View::stored, View::empty}},
         {{}, {}, {}, no},
         {}},
        {Cmd::pass, {{K::change}, {}, any, no, any, {}}, {{}, {}, {}, no}, {}},
        {Cmd::pass, {{K::change}, {}, any, yes, no, {}}, stay, {}},

        // The replies.
        {Cmd::placed, {}, {{}, yes}, {}},
        {Cmd::not_placed, {}, stay, {}},
        {Cmd::stored, {}, {{}, no}, {}},
        {Cmd::not_stored, {}, stay, {}},
        {Cmd::saved, {}, {{}, no, {}, no}, {}},
        {Cmd::not_saved, {}, stay, {}},
        {Cmd::defined_saved, {{K::add}}, {{}, no}, {}},
        {Cmd::defined_saved, {{K::change}}, {{}, no, {}, no}, {}},
        {Cmd::defined_saved_not_written, {{K::add}}, stay, {}},
        {Cmd::defined_left, {}, stay, {}},
        {Cmd::defined_moved_up, {{K::add}}, stay, {}},
        {Cmd::defined_moved_up, {{K::change}}, {{}, no, no}, {}},
        {Cmd::hotspot_marked, {{K::add}}, {{}, {}, {}, {}, yes}, {}},
        {Cmd::hotspot_marked, {{K::change}}, {{}, no, {}, no}, {fx::RedrawHighlights{}}},
        {Cmd::hotspot_marked_not_written, {{K::add}}, {{}, {}, {}, {}, yes}, {}},
        {Cmd::hotspot_not_marked, {{K::add}}, {{}, {}, {}, {}, no}, {fx::RedrawHighlights{}}},
        {Cmd::hotspot_not_started, {}, stay, {}},
        {Cmd::walked, {}, {F::bar, {}, no}, {}},
        {Cmd::not_walked, {}, stay, {}},
        {Cmd::moved_highlighted, {{K::add}}, stay, {}},
        {Cmd::moved_highlighted, {{K::change}}, {{}, {}, yes}, {}},
        {Cmd::moved_unhighlighted, {{K::add}}, stay, {}},
        {Cmd::moved_unhighlighted, {{K::change}}, {{}, {}, no}, {}},
        {Cmd::abandon_yes, {{K::add}}, {{}, no, {}, {}, {}, yes}, {fx::Abandon{}, fx::Finish{}}},
        {Cmd::abandon_yes, {{K::change}}, {{}, no, {}, {}, {}, yes}, {fx::Restore{}, fx::Finish{}}},
        {Cmd::abandon_no, {}, stay, {}},
    };
    // A change the slot took but the file did not stays pending, whether
    // or not one was pending before: away from the called list.
    t.push_back(
        {Cmd::defined_saved_not_written, {{K::change}, {F::called_list}}, {F::bar, yes}, {}});
    // Off the called list the focus can stay where it is, so only pending is set.
    t.push_back(
        {Cmd::defined_saved_not_written, {{K::change}, {F::bar, F::item_list}}, {{}, yes}, {}});
    // In change mode a marking is followed by RedrawHighlights whether it was written, not written
    // or given up. Add mode has its row in the literal above, where the marking just arms the
    // store.
    t.push_back({Cmd::hotspot_marked_not_written,
                 {{K::change}, {F::called_list}},
                 {F::bar, yes},
                 {fx::RedrawHighlights{}}});
    t.push_back({Cmd::hotspot_marked_not_written,
                 {{K::change}, {F::bar, F::item_list}},
                 {{}, yes},
                 {fx::RedrawHighlights{}}});
    // A marking left without a rectangle changes nothing; a change already
    // pending still keeps away from the called list.
    t.push_back({Cmd::hotspot_not_marked,
                 {{K::change}, {F::called_list}, yes},
                 {F::bar},
                 {fx::RedrawHighlights{}}});
    t.push_back({Cmd::hotspot_not_marked,
                 {{K::change}, {F::called_list}, no},
                 stay,
                 {fx::RedrawHighlights{}}});
    // Pending is not asked for: the focus is already off the called list, so both values give the
    // same result.
    t.push_back({Cmd::hotspot_not_marked,
                 {{K::change}, {F::bar, F::item_list}},
                 stay,
                 {fx::RedrawHighlights{}}});
    // Menu and Ext Prog: add mode defines a new node in the first free
    // slot, change mode the selected called item.
    for (Cmd c : {Cmd::menu, Cmd::ext_prog}) {
        // true stands for a menu and false for a program, as in the Define of a pass.
        const Effect define = fx::Define{c == Cmd::menu};
        // There is no slot to define a node in, so Define is left out.
        t.push_back({c, {{K::add}, {}, any, any, any, {View::full}}, stay, {fx::SelectFree{}}});
        // SelectFree is given even when the free slot is selected already, unlike placing an item
        // from the bar or the item list. One row can therefore serve all four views of not_full.
        t.push_back({c,
                     {{K::add}, {F::called_list}, any, any, any, not_full},
                     {F::item_list},
                     {fx::SelectFree{}, define}});
        t.push_back({c,
                     {{K::add}, {F::bar, F::item_list}, any, any, any, not_full},
                     stay,
                     {fx::SelectFree{}, define}});
        // Change mode works on the selection, so the view sets no condition; armed and view are
        // left off and match anything.
        t.push_back({c, {{K::change}, {}, any, yes}, stay, {define}});
        t.push_back({c, {{K::change}, {}, any, no}, stay, {fx::MessageSelect{}}});
    }
    // The movement keys move the Called Items list while it has the focus
    // (never with anything pending), the item window otherwise; the two
    // bars' page codes move their own list and focus it.
    const int keys[] = {code::home,     code::end,     code::up_key,
                        code::down_key, code::page_up, code::page_down};
    // Entry i must be the same key here as in keys, since the loop pairs the two arrays by index.
    const Cmd key_cmds[] = {Cmd::home,     Cmd::end,     Cmd::up_key,
                            Cmd::down_key, Cmd::page_up, Cmd::page_down};
    // Three rows for each key, 18 in all: the called list with nothing pending, the called list
    // with something pending, and the other two focuses, where pending makes no difference.
    for (int i = 0; i < 6; ++i) {
        t.push_back({key_cmds[i],
                     {{}, {F::called_list}, no},
                     stay,
                     {move(keys[i], MovedList::called_list)}});
        t.push_back({key_cmds[i], {{}, {F::called_list}, yes}, stay, {}});
        t.push_back({key_cmds[i],
                     {{}, {F::bar, F::item_list}},
                     stay,
                     {move(keys[i], MovedList::item_window)}});
    }
    // The items bar works from every focus and also with something pending. The effect carries the
    // plain page key, not the code of the bar, so the move is the same as for PgUp in the item
    // list.
    t.push_back(
        {Cmd::items_page_up, {}, {F::item_list}, {move(code::page_up, MovedList::item_window)}});
    t.push_back({Cmd::items_page_down,
                 {},
                 {F::item_list},
                 {move(code::page_down, MovedList::item_window)}});
    // The focus changes in this step, before the outcome of the move is known. Moved then reports
    // whether a row is highlighted, and change mode takes its selection from that.
    t.push_back({Cmd::called_page_up,
                 {{}, {}, no},
                 {F::called_list},
                 {move(code::page_up, MovedList::called_list)}});
    t.push_back({Cmd::called_page_down,
                 {{}, {}, no},
                 {F::called_list},
                 {move(code::page_down, MovedList::called_list)}});
    // With something pending the focus must stay off the called list, so the codes of its bar are
    // dropped.
    t.push_back({Cmd::called_page_up, {{}, {}, yes}, stay, {}});
    t.push_back({Cmd::called_page_down, {{}, {}, yes}, stay, {}});
    return t;
}

// Builds the state of one combination. The armed value goes into one flag only; the other mode's
// flag and leave keep their defaults, so states that have those set are not tried.
ModeState state_of(K kind, F focus, bool pending, bool selected, bool armed, View view) {
    ModeState s;
    s.kind = kind;
    s.focus = focus;
    s.pending = pending;
    s.selected = selected;
    (kind == K::add ? s.store_next : s.open) = armed;
    s.view = view_of(view);
    return s;
}

// The ifs ask whether a value is present, not what it is: a pending of no is present and clears
// the flag. Kind and view have no member in Change, so they are expected to come out as they went
// in.
ModeState changed(ModeState s, const Change& c) {
    if (c.focus) s.focus = *c.focus;
    if (c.pending) s.pending = *c.pending;
    if (c.selected) s.selected = *c.selected;
    if (c.open) s.open = *c.open;
    if (c.store_next) s.store_next = *c.store_next;
    if (c.leave) s.leave = *c.leave;
    return s;
}

// Tries 2 modes, 3 focuses, 8 settings of the three flags and 5 views, which is 240 states, with
// 48 commands each: 11520 steps. A combination without exactly one row ends the test at once,
// because there is nothing sure to compare with. A step that differs from its row is only noted,
// so one run shows all the differences.
TEST(ModeTable, EveryStateClassAndCommand) {
    const std::vector<Row> table = expected_table();
    std::vector<int> used(table.size(), 0);
    int checked = 0;
    for (K kind : {K::add, K::change})
        for (F focus : {F::bar, F::item_list, F::called_list})
            for (bool pending : {false, true})
                for (bool selected : {false, true})
                    for (bool armed : {false, true})
                        for (View view : all_views)
                            for (int c = 0; c < command_count; ++c) {
                                const Cmd cmd = static_cast<Cmd>(c);
                                SCOPED_TRACE(::testing::Message()
                                             << name(kind) << ", " << name(focus)
                                             << (pending ? ", pending" : "")
                                             << (selected ? ", selected" : "")
                                             << (armed ? ", armed" : "") << ", " << name(view)
                                             << " | command: " << command_names[c]);
                                // Points into table, which is const and keeps its rows in place,
                                // so the pointer stays valid after the search.
                                const Row* row = nullptr;
                                // The search has to go on after a match; stopping at the first
                                // would hide a second row for the same combination.
                                for (std::size_t i = 0; i < table.size(); ++i) {
                                    const Row& r = table[i];
                                    const Match& m = r.match;
                                    if (r.cmd != cmd || !in(m.kind, kind) || !in(m.focus, focus) ||
                                        !fits(m.pending, pending) || !fits(m.selected, selected) ||
                                        !fits(m.armed, armed) || !in(m.view, view))
                                        continue;
                                    ASSERT_EQ(row, nullptr) << "two rows of the table apply";
                                    row = &r;
                                    ++used[i];
                                }
                                ASSERT_NE(row, nullptr) << "no row of the table applies";
                                const ModeState from =
                                    state_of(kind, focus, pending, selected, armed, view);
                                // step hands back the new state and a list of effects. The test
                                // compares that list and carries nothing out.
                                const ModeStep got = step(from, command_of(cmd));
                                EXPECT_EQ(got.state, changed(from, row->change));
                                EXPECT_EQ(got.effects, row->effects);
                                // A reply goes back into step as a command of its own, such as
                                // Placed after PlaceItem. With two of them in one step, the second
                                // would meet a state already changed by the first.
                                EXPECT_LE(
                                    std::count_if(got.effects.begin(), got.effects.end(), replies),
                                    1)
                                    << "a step yields at most one effect that replies";
                                ++checked;
                            }
    // Notices a value dropped from one of the loops, which would otherwise just test less. The
    // factor for the commands follows the enum; the others are written out and must be kept in
    // step by hand.
    EXPECT_EQ(checked, 2 * 3 * 2 * 2 * 2 * 5 * command_count);
    // A row that matched nothing has tested nothing, for instance one whose conditions contradict
    // each other.
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_GT(used[i], 0) << "row " << i << " ("
                              << command_names[static_cast<int>(table[i].cmd)]
                              << ") matches nothing";
}

TEST(ModeTable, StartStates) {
    ModeState add;
    add.kind = K::add;
    // The second argument makes no difference to add mode: with true it still starts with neither
    // selected nor open set.
    EXPECT_EQ(start_state(K::add, true), add) << "add mode selects the free slot";
    ModeState change;
    change.kind = K::change;
    EXPECT_EQ(start_state(K::change, false), change);
    // With true, change mode starts with a selection that is also to be opened, so the first pass
    // gives Define if that is a menu or a program.
    change.selected = change.open = true;
    EXPECT_EQ(start_state(K::change, true), change);
}

TEST(ModeTable, DrawingFollowsTheState) {
    // The states are set by hand rather than reached through step, so this test depends on
    // start_state and draw alone.
    ModeState s = start_state(K::add, false);
    const ModeDrawing idle = draw(s, false, true);
    EXPECT_TRUE(idle.bar_focused);
    EXPECT_TRUE(idle.called_row_areas);
    s.pending = true;
    s.focus = F::item_list;
    const ModeDrawing pending = draw(s, false, true);
    EXPECT_FALSE(pending.bar_focused);
    EXPECT_FALSE(pending.called_row_areas) << "no pointing at a stored item while one is pending";
    // front() needs at least one entry, so an empty bar has to stop the test here.
    ASSERT_FALSE(pending.bar.empty());
    EXPECT_EQ(pending.bar.front().code, code::undo);
    // The same pending state in change mode has Save as its second button, the command that writes
    // a pending change there; in add mode Continue stores the pending item instead.
    s.kind = K::change;
    EXPECT_EQ(draw(s, false, true).bar[1].code, code::save);
}

}  // namespace
}  // namespace vod
