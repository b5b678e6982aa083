// The viewer command loop: the marking state table over all its entries,
// the button-row mapping, and hotspot marking through mark_hotspot on a
// picture, driven as a user would (pointer presses, keys, buttons), with the
// rectangle left in the selected slot and the result flag checked for every
// row of the state table.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "context/item_record.hpp"
#include "formats/pcx_writer.hpp"
#include "pcx_reference.hpp"
#include "viewer/command_loop.hpp"
#include "viewer/view_item.hpp"
#include "viewer_rig.hpp"

namespace vod {
namespace {

using testing_support::FakeBackend;
using testing_support::random_picture;
using testing_support::ScratchFolder;
using testing_support::ViewerRig;

// --- the state table ---------------------------------------------------

using S = MarkingState;
using E = MarkingEvent;

struct TableRow {
    S state;
    E event;
    std::optional<bool> saved_set;   // nothing: either
    std::optional<bool> record_set;  // nothing: either
    MarkingStep step;
};

MarkingStep to(S next, Figure erase, CornerEffect corners, Figure draw, RecordEffect record,
               ResultEffect result, bool ask, bool ends) {
    return MarkingStep{next, erase, corners, draw, record, result, ask, ends};
}
MarkingStep stay(S s) {
    return to(s, Figure::none, CornerEffect::keep, Figure::none, RecordEffect::none,
              ResultEffect::untouched, false, false);
}

// Written from the table of transitions and the command descriptions.
std::vector<TableRow> expected_table() {
    using F = Figure;
    using C = CornerEffect;
    using R = RecordEffect;
    using Res = ResultEffect;
    const std::optional<bool> any;
    std::vector<TableRow> t = {
        {S::nothing_drawn, E::pass_begins, any, true,
         to(S::existing_shown, F::none, C::keep, F::saved_rectangle, R::none, Res::untouched, false,
            false)},
        {S::nothing_drawn, E::pass_begins, any, false, stay(S::nothing_drawn)},
        {S::first_corner_set, E::pass_begins, any, any, stay(S::first_corner_set)},
        {S::new_rectangle_drawn, E::pass_begins, any, any, stay(S::new_rectangle_drawn)},
        {S::existing_shown, E::pass_begins, any, any, stay(S::existing_shown)},

        {S::nothing_drawn, E::mark, any, any,
         to(S::first_corner_set, F::none, C::set_first_corner, F::corner_marker, R::none,
            Res::untouched, false, false)},
        {S::first_corner_set, E::mark, any, any,
         to(S::new_rectangle_drawn, F::corner_marker, C::set_new_rectangle, F::new_rectangle,
            R::none, Res::untouched, false, false)},
        {S::new_rectangle_drawn, E::mark, any, any, stay(S::new_rectangle_drawn)},
        {S::existing_shown, E::mark, any, any, stay(S::existing_shown)},

        {S::nothing_drawn, E::undo, any, any,
         to(S::nothing_drawn, F::none, C::clear, F::none, R::saved_written_back, Res::untouched,
            false, false)},
        {S::first_corner_set, E::undo, any, any,
         to(S::nothing_drawn, F::corner_marker, C::clear, F::none, R::saved_written_back,
            Res::untouched, false, false)},
        {S::new_rectangle_drawn, E::undo, any, any,
         to(S::nothing_drawn, F::new_rectangle, C::clear, F::none, R::saved_written_back,
            Res::untouched, false, false)},
        {S::existing_shown, E::undo, any, any, stay(S::existing_shown)},

        {S::nothing_drawn, E::remove, any, any, stay(S::nothing_drawn)},
        {S::first_corner_set, E::remove, any, any, stay(S::first_corner_set)},
        {S::new_rectangle_drawn, E::remove, any, any, stay(S::new_rectangle_drawn)},
        {S::existing_shown, E::remove, any, any,
         to(S::nothing_drawn, F::saved_rectangle, C::keep, F::none, R::cleared, Res::untouched,
            false, false)},

        {S::nothing_drawn, E::save, any, any,
         to(S::nothing_drawn, F::none, C::keep, F::none, R::none, Res::set_one, false, true)},
        {S::first_corner_set, E::save, any, any, stay(S::first_corner_set)},
        {S::new_rectangle_drawn, E::save, any, any,
         to(S::new_rectangle_drawn, F::none, C::keep, F::none, R::new_written, Res::set_one, false,
            true)},
        {S::existing_shown, E::save, any, any,
         to(S::existing_shown, F::none, C::keep, F::none, R::none, Res::set_one, false, true)},

        {S::nothing_drawn, E::leave, true, any,
         to(S::nothing_drawn, F::none, C::keep, F::none, R::none, Res::untouched, true, false)},
        {S::nothing_drawn, E::leave, false, any,
         to(S::nothing_drawn, F::none, C::keep, F::none, R::none, Res::untouched, false, true)},
        {S::first_corner_set, E::leave, any, any,
         to(S::first_corner_set, F::none, C::keep, F::none, R::none, Res::untouched, true, false)},
        {S::new_rectangle_drawn, E::leave, any, any,
         to(S::new_rectangle_drawn, F::none, C::keep, F::none, R::none, Res::untouched, true,
            false)},
        {S::existing_shown, E::leave, any, any,
         to(S::existing_shown, F::none, C::keep, F::none, R::none, Res::untouched, false, true)},
    };
    for (S s : {S::nothing_drawn, S::first_corner_set, S::new_rectangle_drawn, S::existing_shown})
        t.push_back(
            {s, E::abandon, any, any,
             to(s, F::none, C::keep, F::none, R::saved_written_back, Res::set_zero, false, true)});
    return t;
}

TEST(MarkingTable, EveryStateEventAndRectangleCombination) {
    const std::vector<TableRow> table = expected_table();
    int checked = 0;
    for (S s : {S::nothing_drawn, S::first_corner_set, S::new_rectangle_drawn, S::existing_shown})
        for (E e : {E::pass_begins, E::mark, E::undo, E::remove, E::save, E::leave, E::abandon})
            for (bool saved : {false, true})
                for (bool record : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(s) << " event "
                                                    << static_cast<int>(e) << " saved " << saved
                                                    << " record " << record);
                    const TableRow* row = nullptr;
                    for (const TableRow& r : table)
                        if (r.state == s && r.event == e &&
                            (!r.saved_set || *r.saved_set == saved) &&
                            (!r.record_set || *r.record_set == record)) {
                            ASSERT_EQ(row, nullptr) << "two rows of the table apply";
                            row = &r;
                        }
                    ASSERT_NE(row, nullptr) << "no row of the table applies";
                    EXPECT_EQ(marking_step(s, e, saved, record), row->step);
                    ++checked;
                }
    EXPECT_EQ(checked, 4 * 7 * 2 * 2);
}

TEST(MarkingTable, BarIndexesMapToTheirCommands) {
    struct Case {
        int index, count;
        std::uint8_t command;
    };
    const std::vector<Case> cases = {
        {1, 1, 0x85}, {0, 1, 0x85},                              // one button: always Escape
        {1, 3, 0x89}, {2, 3, 0x91}, {3, 3, 0x85},                // Undo, Save/Continue, Escape
        {1, 4, 0x9A}, {2, 4, 0x89}, {3, 4, 0x91}, {4, 4, 0x85},  // with Remove
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar_index_command(c.index, c.count), c.command) << c.index << " of " << c.count;
}

TEST(MarkingTable, HotspotFieldsRoundTrip) {
    HierarchyRecord r;
    set_hotspot(r, PixelRect{-3, 4, 640, 479});
    EXPECT_EQ(r.hotspot_left, -3);
    EXPECT_EQ(r.hotspot_top, 4);
    EXPECT_EQ(r.hotspot_right, 640);
    EXPECT_EQ(r.hotspot_bottom, 479);
    EXPECT_EQ(hotspot_of(r).right_px, 640);
    EXPECT_TRUE(is_empty_hotspot(PixelRect{}));
    EXPECT_FALSE(is_empty_hotspot(PixelRect{0, 0, 0, 1}));
}

// --- marking through mark_hotspot -----------------------------------------

constexpr PixelRect existing{100, 60, 300, 200};
constexpr PixelRect none{};

class Marking : public ::testing::Test {
protected:
    ScratchFolder folder;
    ViewerRig rig;
    PcxImage image = random_picture(640, 480, 21);
    std::int16_t flag = 7;  // "untouched" shows as 7

    void SetUp() override {
        ASSERT_TRUE(write_pcx_file("city.pcx", image));
        ItemRecord item;
        item.item_path = "CITY.PCX";
        item.item_number = 1;
        const auto bytes = item.pack();
        std::ofstream("T.kvv", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        Designer& d = rig.designer;
        d.item_file_name = "T.kvv";
        ASSERT_TRUE(d.item_stream.open("T.kvv", "a+b"));
        d.calling_item_record.item_ref = 1;
        d.selected_slot = 3;
    }

    void mark(PixelRect slot_rect, bool save_button = true) {
        set_hotspot(rig.designer.called_item_table[3], slot_rect);
        try {
            mark_hotspot(rig.designer, ViewOptions{ViewMode::hotspot_marking,
                                                   save_button ? MarkingEndButton::save_button
                                                               : MarkingEndButton::continue_button,
                                                   &flag});
        } catch (const testing_support::InputUsedUp&) {
            FAIL() << "the viewer still waits for input";
        }
        EXPECT_TRUE(rig.backend.used_up()) << "the viewer ended before its input was used up";
    }
    PixelRect slot() const { return hotspot_of(rig.designer.called_item_table[3]); }

    // The row is right-aligned at 80 columns: " Remove " 40 (when shown),
    // "  Undo  " 50, "  Save  " or "Continue" 60, " Escape " 70.
    FakeBackend& button(int col) { return rig.press_button_at(col); }
    FakeBackend& click(int x, int y) { return rig.backend.press(x, y); }
    FakeBackend& key(std::uint8_t character, std::uint8_t scan, int times = 1) {
        return rig.backend.key(character, scan, times);
    }
    FakeBackend& esc() { return key(0x1B, 0x01); }

    std::uint8_t picture_at(int x, int y) const {
        return image.pixels[static_cast<std::size_t>(y) * 640 + x];
    }
    bool drawn_at(int wait, int x, int y) const {
        return rig.at_wait(wait).frame.pixel(x, y) != picture_at(x, y);
    }
};

bool same_rect(const PixelRect& a, const PixelRect& b) {
    return a.left_px == b.left_px && a.top_px == b.top_px && a.right_px == b.right_px &&
           a.bottom_px == b.bottom_px;
}
#define EXPECT_RECT(a, b)                                                                          \
    EXPECT_TRUE(same_rect(a, b)) << (a).left_px << "," << (a).top_px << "," << (a).right_px << "," \
                                 << (a).bottom_px

// State 0 with a hotspot: the pass shows it (state 3); leaving touches nothing.
TEST_F(Marking, AnExistingHotspotIsShownAndLeavingKeepsIt) {
    esc();
    mark(existing);
    EXPECT_RECT(slot(), existing);
    EXPECT_EQ(flag, 7);
    const auto& first = rig.at_wait(0);
    EXPECT_TRUE(first.shows(" Remove     Undo      Save     Escape "));
    EXPECT_TRUE(drawn_at(0, 200, 60));    // the top edge
    EXPECT_TRUE(drawn_at(0, 300, 130));   // the right edge
    EXPECT_FALSE(drawn_at(0, 200, 130));  // inside
}

// 0 -> 1 -> 2 by two presses in any corner order, then Save: the ordered
// rectangle is written and the result is 1.
TEST_F(Marking, TwoPressesAndSaveWriteTheOrderedRectangle) {
    click(300, 200);
    click(100, 50);
    button(60);
    mark(none);
    EXPECT_RECT(slot(), (PixelRect{100, 50, 300, 200}));
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(rig.at_wait(0).shows("  Undo      Save     Escape "));
    EXPECT_FALSE(rig.at_wait(0).shows("Remove"));
    EXPECT_TRUE(drawn_at(1, 302, 200));   // the corner marker's arm
    EXPECT_FALSE(drawn_at(2, 302, 200));  // gone with the second press
    EXPECT_TRUE(drawn_at(2, 200, 50));    // the rectangle's top edge
    EXPECT_TRUE(drawn_at(2, 100, 120));   // its left edge
}

TEST_F(Marking, ContinueSavesLikeSave) {
    click(10, 20);
    click(10, 20);  // one pixel
    button(60);
    mark(none, false);
    EXPECT_TRUE(rig.at_wait(0).shows("  Undo    Continue   Escape "));
    EXPECT_RECT(slot(), (PixelRect{10, 20, 10, 20}));
    EXPECT_EQ(flag, 1);
}

// State 1: Save does nothing until the second corner is set.
TEST_F(Marking, SaveWithOneCornerDoesNothing) {
    click(50, 40);
    button(60);
    click(20, 30);
    button(60);
    mark(none);
    EXPECT_RECT(slot(), (PixelRect{20, 30, 50, 40}));
    EXPECT_EQ(flag, 1);
}

// With a hotspot shown, presses do nothing until Remove; 3 -> 0 clears it,
// and Save then writes no hotspot at all.
TEST_F(Marking, RemoveClearsTheHotspot) {
    click(10, 10);
    click(20, 20);  // ignored: the hotspot is shown
    button(40);     // Remove
    button(60);     // Save
    mark(existing);
    EXPECT_RECT(slot(), none);
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(drawn_at(2, 10, 10));
    // After Remove: the rectangle is off and the strip under the old row is
    // the picture again where " Remove " stood.
    const int removed = 3;
    EXPECT_FALSE(rig.at_wait(removed).shows("Remove"));
    EXPECT_FALSE(drawn_at(removed, 200, 60));
    const int y = rig.g().H - 12;
    for (int x = 320; x < 400; ++x) ASSERT_FALSE(drawn_at(removed, x, y)) << x;
}

// 0 -> undo after a remove: the saved rectangle is back and shown (state 3).
TEST_F(Marking, UndoAfterRemoveBringsTheHotspotBack) {
    button(40);  // Remove
    button(50);  // Undo (three buttons: Undo at 50)
    esc();       // state 3: leaves without asking
    mark(existing);
    EXPECT_RECT(slot(), existing);
    EXPECT_EQ(flag, 7);
    EXPECT_TRUE(rig.at_wait(2).shows(" Remove "));
    EXPECT_TRUE(drawn_at(2, 200, 60));
}

// 1 -> undo and 2 -> undo: the figure goes and the saved rectangle is back.
TEST_F(Marking, UndoInStatesOneAndTwo) {
    button(40);       // Remove
    click(400, 300);  // state 1
    button(50);       // Undo
    button(40);       // Remove again (the hotspot is back)
    click(400, 300);
    click(450, 350);  // state 2
    button(50);       // Undo
    button(60);       // Save in state 3
    mark(existing);
    EXPECT_RECT(slot(), existing);
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(drawn_at(3, 402, 300));  // the marker went with the undo
    EXPECT_FALSE(drawn_at(7, 425, 300));  // so did the rectangle
    EXPECT_TRUE(drawn_at(7, 200, 60));    // and the old one is shown
}

// Leaving with changes asks; Continue restores the old hotspot and reports 0.
TEST_F(Marking, LeavingAfterRemoveAndAbandoningRestores) {
    button(40);  // Remove
    esc();
    button(60);  // the confirmation's "Continue"
    mark(existing);
    EXPECT_TRUE(rig.at_wait(2).shows("Additions or changes have been made."));
    EXPECT_RECT(slot(), existing);
    EXPECT_EQ(flag, 0);
}

// In states 1 and 2 leaving asks too; staying keeps the marking going.
TEST_F(Marking, LeavingWithACornerOrRectangleAsks) {
    click(30, 30);
    esc();
    esc();  // the confirmation: stay
    click(60, 70);
    rig.press_button_at(70);  // " Escape " of the row, state 2
    button(60);               // Continue: abandon
    mark(none);
    EXPECT_TRUE(rig.at_wait(2).shows("Press CONTINUE to abandon changes."));
    EXPECT_FALSE(rig.at_wait(3).shows("Press CONTINUE to abandon changes."));
    EXPECT_RECT(slot(), none);
    EXPECT_EQ(flag, 0);
}

// State 0 with no hotspot at the start, and state 3: save reports 1 and
// changes nothing; leave does not even touch the flag.
TEST_F(Marking, SaveOrLeaveWithoutChanges) {
    struct Case {
        PixelRect start;
        bool save;
        std::int16_t flag;
    };
    for (const Case& c : {Case{none, true, 1}, Case{existing, true, 1}, Case{none, false, 7},
                          Case{existing, false, 7}}) {
        flag = 7;
        if (c.save) {
            button(60);
        } else {
            esc();
        }
        mark(c.start);
        EXPECT_RECT(slot(), c.start);
        EXPECT_EQ(flag, c.flag);
    }
}

// The keyboard: the cursor keys move the hotspot cursor, Enter marks at it;
// the cursor stops at 0 and at the width itself.
TEST_F(Marking, CursorKeysAndEnterMark) {
    key(0, 0x4B, 2);  // Left at 0 stays
    key(0, 0x48);     // Up at 0 stays
    key(0, 0x4D, 5);
    key(0, 0x50, 3);
    key(0x0D, 0x1C);  // first corner (5, 3)
    key(0, 0x4D, 2);
    key(0, 0x50, 2);
    key(0x0D, 0x1C);  // second corner (7, 5)
    button(60);
    mark(none);
    EXPECT_RECT(slot(), (PixelRect{5, 3, 7, 5}));
    EXPECT_EQ(flag, 1);
}

TEST_F(Marking, TheCursorStartsOnTheHotspotAndReachesTheWidth) {
    button(40);       // Remove: the cursor is still on (638, 10)
    key(0, 0x4D, 5);  // to 640 = W, no further
    key(0x0D, 0x1C);
    key(0x0D, 0x1C);
    button(60);
    mark(PixelRect{638, 10, 639, 20});
    EXPECT_RECT(slot(), (PixelRect{640, 10, 640, 10}));
}

// With the focus on the row the cursor keys move the highlight, not the
// cursor; Tab comes back to the picture.
TEST_F(Marking, TabMovesTheFocusAndTheRowKeepsTheCursorKeys) {
    key(0x09, 0x0F);
    key(0, 0x4D, 3);  // the highlight goes round the row
    key(0x09, 0x0F);
    key(0x0D, 0x1C);  // corner at (0, 0)
    key(0, 0x4D);
    key(0x0D, 0x1C);  // corner at (1, 0)
    key(0x09, 0x0F);
    key(0, 0x4B);  // the highlight starts on " Escape ": left to "  Save  "
    key(0x0D, 0x1C);
    mark(none);
    EXPECT_RECT(slot(), (PixelRect{0, 0, 1, 0}));
    EXPECT_EQ(flag, 1);
}

// A press on the picture marks where it lands, whether the picture or the
// row has the keyboard focus.
TEST_F(Marking, APressMarksAlsoWithTheFocusOnTheRow) {
    key(0x09, 0x0F);
    click(100, 50);
    click(20, 200);
    key(0, 0x4B);  // still on the row: from " Escape " left to "  Save  "
    key(0x0D, 0x1C);
    mark(none);
    EXPECT_RECT(slot(), (PixelRect{20, 50, 100, 200}));
    EXPECT_EQ(flag, 1);
}

// The window's title shows where the crosshair is and, from the first
// corner on, the rectangle the next mark would make; it is the old title
// again when the marking ends.
TEST_F(Marking, TheTitleShowsTheCoordinatesWhileMarking) {
    rig.driver.set_display_title("DEMO");
    key(0, 0x4D, 5);  // inputs 0 to 4
    key(0, 0x50, 3);  // 5 to 7
    key(0x0D, 0x1C);  // 8: the first corner at (5, 3)
    key(0, 0x4D, 2);  // 9, 10
    click(100, 50);   // 11: the second corner
    button(60);       // 12: Save
    mark(none);
    const std::pair<int, const char*> titles[] = {
        {0, "Hotspot: 0,0"},
        {5, "Hotspot: 5,0"},
        {8, "Hotspot: 5,3"},
        {9, "Hotspot: 5,3 \xE2\x80\x93 5,3, 1 x 1"},
        {11, "Hotspot: 5,3 \xE2\x80\x93 7,3, 3 x 1"},
        {12, "Hotspot: 5,3 \xE2\x80\x93 100,50, 96 x 48"},
    };
    for (const auto& [wait, title] : titles) EXPECT_EQ(rig.at_wait(wait).title, title) << wait;
    EXPECT_EQ(rig.driver.display_title(), "DEMO");
    EXPECT_RECT(slot(), (PixelRect{5, 3, 100, 50}));
}

// Moved by the pointer, the title follows the pointer.
TEST_F(Marking, TheTitleFollowsThePointerAndComesBackWhenAbandoned) {
    click(30, 30);             // 0: the first corner
    rig.backend.move(60, 70);  // 1
    esc();                     // 2: asks
    button(60);                // 3: "Continue" abandons
    mark(none);
    EXPECT_EQ(rig.at_wait(1).title, "Hotspot: 30,30 \xE2\x80\x93 30,30, 1 x 1");
    EXPECT_EQ(rig.at_wait(2).title, "Hotspot: 30,30 \xE2\x80\x93 60,70, 31 x 41");
    EXPECT_EQ(rig.driver.display_title(), "vod");
    EXPECT_EQ(flag, 0);
}

TEST_F(Marking, TheRowsHighlightStartsOnEscape) {
    key(0x09, 0x0F);
    key(0x0D, 0x1C);  // " Escape ": no change, so no question
    mark(none);
    EXPECT_EQ(flag, 7);
}

// The same marking on a report: the window is the canvas.
class ReportMarking : public Marking {
protected:
    void SetUp() override {
        Marking::SetUp();
        std::ofstream("REPORT.TXT") << "First line\nSecond line\n";
        ItemRecord item;
        item.item_path = "REPORT.TXT";
        item.item_number = 1;
        const auto bytes = item.pack();
        (void)rig.designer.item_stream.close();  // the file is written anew below
        std::ofstream("T.kvv", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        ASSERT_TRUE(rig.designer.item_stream.open("T.kvv", "a+b"));
    }
};

TEST_F(ReportMarking, TwoPressesAndSave) {
    click(300, 200);
    click(40, 24);
    button(60);
    mark(none);
    EXPECT_RECT(slot(), (PixelRect{40, 24, 300, 200}));
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(rig.at_wait(0).shows("First line"));
}

TEST_F(ReportMarking, RemoveThenAbandonRestoresTheHotspot) {
    button(40);  // " Remove "
    esc();       // asks, as the hotspot was removed
    button(60);  // "Continue": abandon
    mark(existing);
    EXPECT_RECT(slot(), existing);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(rig.at_wait(2).shows("Additions or changes have been made."));
}

TEST_F(ReportMarking, UndoAfterOneCornerThenSaveKeepsNoHotspot) {
    click(10, 10);
    button(50);  // "  Undo  "
    button(60);  // "  Save  " in state 0
    mark(none);
    EXPECT_RECT(slot(), none);
    EXPECT_EQ(flag, 1);
}

// Only a viewable item can carry hotspots for its called items.
TEST_F(Marking, ACallingMenuIsRefused) {
    rig.designer.calling_item_record.item_ref = 0;
    esc();
    mark(existing);
    EXPECT_TRUE(rig.at_wait(0).shows("The calling item must be a viewable"));
    EXPECT_TRUE(rig.at_wait(0).shows("item to define hotspots."));
    EXPECT_EQ(flag, 7);
}

// An item number the file does not hold: nothing to show, nothing changes.
TEST_F(Marking, AMissingItemShowsNothing) {
    rig.designer.calling_item_record.item_ref = 9;
    rig.designer.current_item_record.item_path = "OTHER.PCX";
    mark(existing);
    EXPECT_EQ(rig.waits(), 0);
    EXPECT_EQ(rig.designer.current_item_record.item_path, "OTHER.PCX");
    EXPECT_EQ(flag, 7);
}

}  // namespace
}  // namespace vod
