// What the player reads and runs: the application's files (found in any
// case, never written), the called items each screen offers and those it
// leaves out, icons shrunk to their room, and external programs' commands.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"
#include "designer_rig.hpp"
#include "player/icon_picture.hpp"
#include "player/play_entries.hpp"
#include "player/played_application.hpp"
#include "player/program_command.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

using testing_support::read_bytes;
using testing_support::ScratchFolder;
using testing_support::write_bytes;

namespace fs = std::filesystem;

// Packs the records one after another with nothing between them, so a record's place in the list
// is its place in the file. items_of numbers items by that place.
std::vector<std::uint8_t> item_file(const std::vector<ItemRecord>& items) {
    std::vector<std::uint8_t> bytes;
    for (const ItemRecord& r : items) {
        const auto packed = r.pack();
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    return bytes;
}

// Lays the records out in the order given, not in key order, so a test can store positions out of
// order. One packed record takes 340 bytes, the size the loading test expects for a single node.
std::vector<std::uint8_t> hierarchy_file(const std::vector<HierarchyRecord>& nodes) {
    std::vector<std::uint8_t> bytes;
    for (const HierarchyRecord& r : nodes) {
        const auto packed = r.pack();
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    return bytes;
}

// The actuation character is cast to unsigned because plain char may be signed. A deleted item
// keeps all its fields and differs from a live one only in its flags.
ItemRecord item(std::int32_t number, const char* path, const char* button, const char* icon,
                const char* name, char actuation, bool deleted = false) {
    ItemRecord r;
    r.item_number = number;
    r.item_path = path;
    r.button_text = button;
    r.icon_path = icon;
    r.item_name = name;
    r.actuation_char = static_cast<std::uint8_t>(actuation);
    if (deleted) r.flags = ItemRecord::deleted_flag;
    return r;
}

// The reference decides what a node is: a positive number names an item, 0 makes a menu and -1 an
// external program. The defaults suit a viewable item, so node("1", 1) is enough to call item 1
// from the first position.
HierarchyRecord node(const char* key, std::int32_t ref, const char* name = "VIEWABLE ITEM",
                     const char* icon = "", char actuation = 0, const char* command = "") {
    HierarchyRecord r;
    r.key = key;
    r.item_ref = ref;
    r.name = name;
    r.icon_path = icon;
    r.actuation_char = static_cast<std::uint8_t>(actuation);
    r.command = command;
    return r;
}

// The items make the round trip through packed bytes while the hierarchy stays as bytes, just as a
// loaded application holds them. List the items as 1, 2, 3 without gaps, since items_of numbers
// them by place and not by the number passed to item().
PlayedApplication application(const std::vector<ItemRecord>& items,
                              const std::vector<HierarchyRecord>& nodes) {
    PlayedApplication app;
    app.id = "DEMO";
    app.items = items_of(item_file(items));
    app.hierarchy = hierarchy_file(nodes);
    return app;
}

// The nodes are stored as 3, 1, 2, 4, 5 and must come back as 1 to 5, so the order comes from the
// keys and not from the file.
TEST(PlayEntries, ButtonsOfEveryKindInTheOrderOfTheirPositions) {
    const PlayedApplication app = application(
        {item(1, "CITY.PCX", "City", "", "", 'C'), item(2, "MAP.PCX", "", "MAP.ICO", "Map", 'm'),
         item(3, "OLD.PCX", "Old", "LEFT.PCX", "left", 'o')},
        {node("3", 0, "Tools", "TOOLS.PCX", 'T'), node("1", 1), node("2", 2),
         node("4", -1, "Editor", "", 'e', "EDIT.EXE"), node("5", 3)});
    const CallingItemEntries called = play_entries(app, "0");
    // This must stop the test on a mismatch: the loop below indexes expected[] by the number of
    // entries, and a sixth would read past its end.
    ASSERT_EQ(called.entries.size(), 5U);
    EXPECT_TRUE(called.left_out.empty());
    struct Expected {
        EntryKind kind;
        const char* caption;
        const char* icon;
        std::uint8_t actuation;
    };
    const Expected expected[] = {
        {EntryKind::viewable_item, "City", "", 'C'},
        // An icon-button item: the item name under its icon.
        {EntryKind::viewable_item, "Map", "MAP.ICO", 'm'},
        {EntryKind::menu, "Tools", "TOOLS.PCX", 'T'},
        {EntryKind::external_program, "Editor", "", 'e'},
        // A text-button item shows no icon, whatever the record kept.
        {EntryKind::viewable_item, "Old", "", 'o'},
    };
    for (std::size_t i = 0; i < called.entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(called.entries[i].kind, expected[i].kind);
        EXPECT_EQ(called.entries[i].caption, expected[i].caption);
        EXPECT_EQ(called.entries[i].icon_path, expected[i].icon);
        EXPECT_EQ(called.entries[i].actuation_char, expected[i].actuation);
    }
    // An entry carries its whole node and, for a viewable item, the item record too, so a caller
    // has the command or the path without a second search.
    EXPECT_EQ(called.entries[3].node.command, "EDIT.EXE");
    EXPECT_EQ(called.entries[0].item.item_path, "CITY.PCX");
}

// A called item that is refused is reported by its key, while a free position is simply passed
// over and reported nowhere. Here 2, 3 and 4 are reported, 5 is not, and 6 still follows as the
// second entry.
TEST(PlayEntries, CalledItemsThatCannotBePlayedAreLeftOut) {
    const PlayedApplication app = application(
        {item(1, "CITY.PCX", "City", "", "", 'C'), item(2, "GONE.PCX", "Gone", "", "", 'g', true)},
        {node("1", 1), node("2", 2),  // a deleted item
         node("3", 9),                // no item 9
         node("4", -5, "Odd"),        // no kind of node
         node("6", 1),                // position 5 is free: passed over
         node("11", 1), node("12", 1)});
    const CallingItemEntries main = play_entries(app, "0");
    ASSERT_EQ(main.entries.size(), 2U);
    EXPECT_EQ(main.entries[0].node.key, "1");
    EXPECT_EQ(main.entries[1].node.key, "6");
    EXPECT_EQ(main.left_out, (std::vector<std::string>{"2", "3", "4"}));
    // Keys 11 and 12 are the positions under node 1, so they stay out of the main screen's list.
    // Both call item 1: one item may be called from several places.
    EXPECT_EQ(play_entries(app, "1").entries.size(), 2U);
    // A node with nothing under it gives an empty list, not a failure.
    EXPECT_TRUE(play_entries(app, "6").entries.empty());
}

// With button text, icon and item name all empty, an item falls back to its path, not to its
// node's name, which is "VIEWABLE ITEM" here. A menu without a name falls back to its key.
TEST(PlayEntries, AButtonWithoutTextSaysWhatItIs) {
    const PlayedApplication app =
        application({item(1, "PICS\\CITY.PCX", "", "", "", 0)}, {node("1", 1), node("2", 0, "")});
    const CallingItemEntries called = play_entries(app, "0");
    ASSERT_EQ(called.entries.size(), 2U);
    EXPECT_EQ(called.entries[0].caption, "PICS\\CITY.PCX");
    // A menu that another tool left without a name is still played.
    EXPECT_EQ(called.entries[1].caption, "2");
    EXPECT_TRUE(called.left_out.empty());
}

TEST(PlayedApplication, FilesAreFoundInAnyCaseAndReadOnly) {
    ScratchFolder folder;
    write_bytes("demo.KVV", item_file({item(1, "CITY.PCX", "City", "", "", 'C')}));
    write_bytes("Demo.Kvh", hierarchy_file({node("1", 1)}));
    // Read-only files are played like any other.
    ::chmod("demo.KVV", 0444);
    ::chmod("Demo.Kvh", 0444);
    // Taken before loading, so that the comparison below shows that the load did not rewrite the
    // file.
    const auto before = fs::last_write_time("Demo.Kvh");
    const LoadedApplication loaded = load_played_application("DEMO");
    EXPECT_EQ(loaded.status, ApplicationLoad::loaded);
    EXPECT_EQ(loaded.item_file, ReadStatus::read);
    ASSERT_EQ(loaded.application.items.size(), 1U);
    EXPECT_EQ(loaded.application.hierarchy.size(), 340U);
    EXPECT_EQ(fs::last_write_time("Demo.Kvh"), before);
    EXPECT_FALSE(fs::exists("DEMO.kvv"));  // no second file beside the first
    // Item numbers start at 1. Both 0 and a number past the last item give a null pointer, so
    // callers have to test the result before using it.
    ASSERT_NE(live_item(loaded.application, 1), nullptr);
    EXPECT_EQ(live_item(loaded.application, 2), nullptr);
    EXPECT_EQ(live_item(loaded.application, 0), nullptr);
}

// Each hierarchy failure has its own status, while a missing item file still counts as loaded and
// shows only in item_file.
TEST(PlayedApplication, WhyAnApplicationCannotBePlayed) {
    ScratchFolder folder;
    EXPECT_EQ(load_played_application("DEMO").status, ApplicationLoad::no_hierarchy_file);
    write_bytes("DEMO.kvh", hierarchy_file({node("0", 1)}));  // deleted records only
    EXPECT_EQ(load_played_application("DEMO").status, ApplicationLoad::empty_hierarchy);
    fs::remove("DEMO.kvh");
    // A folder under the file's name exists but cannot be read as a file. Unlike taking away
    // permissions, this also fails when the tests run as root.
    fs::create_directory("DEMO.kvh");
    EXPECT_EQ(load_played_application("DEMO").status, ApplicationLoad::unreadable_hierarchy);
    fs::remove("DEMO.kvh");
    // No item file: the hierarchy plays, every viewable item is left out.
    write_bytes("DEMO.kvh", hierarchy_file({node("1", 1), node("2", 0, "Menu")}));
    const LoadedApplication loaded = load_played_application("DEMO");
    EXPECT_EQ(loaded.status, ApplicationLoad::loaded);
    EXPECT_EQ(loaded.item_file, ReadStatus::missing);
    EXPECT_EQ(play_entries(loaded.application, "0").left_out, (std::vector<std::string>{"1"}));
}

TEST(PlayedApplication, ItemsAreNumberedByTheirPlace) {
    // A record whose number field lies still is the item of its place, and
    // a trailing partial record is no item.
    std::vector<std::uint8_t> bytes =
        item_file({item(1, "A.PCX", "A", "", "", 0), item(7, "B.PCX", "B", "", "", 0)});
    // The 100 extra bytes are fewer than a whole record, so they must not become a third item.
    bytes.resize(bytes.size() + 100, 0xEE);
    const std::vector<ItemRecord> items = items_of(bytes);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[1].item_number, 2);
    EXPECT_EQ(items[1].item_path, "B.PCX");
}

// --- icons -----------------------------------------------------------------

TEST(Icons, ShrunkByTheSmallestWholeFactor) {
    struct Case {
        int width, height, factor;
    };
    // The factor is the smallest whole number that brings both sides within 128 by 64. For 300x200
    // the width needs 3 (300 / 128 is 2.3) and the height 4 (200 / 64 is 3.1), so the larger, 4,
    // wins.
    const Case cases[] = {{32, 32, 1},   {128, 64, 1},  {129, 64, 2},
                          {300, 200, 4}, {640, 480, 8}, {1, 65, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(shrink_factor(c.width, c.height, 128, 64), c.factor)
            << c.width << "x" << c.height;
}

TEST(Icons, ShrinkingKeepsEveryFactorthPixelOfEveryFactorthLine) {
    // Two planes of a 10-pixel-wide, 3-line picture, 2 bytes a line.
    const std::vector<std::uint8_t> lines = {
        0b10101010, 0b11000000,  // plane 0, line 0
        0b11110000, 0b00000000,  // line 1
        0b00000001, 0b10000000,  // line 2
        0b10000000, 0b00000000,  // plane 1, line 0
        0b11111111, 0b11000000,  // line 1
        0b01010101, 0b01000000,  // line 2
    };
    // Factor 2: pixels 0, 2, 4, 6, 8 of lines 0 and 2, 5 pixels in one byte.
    const std::vector<std::uint8_t> shrunk = shrink_planar(lines, 2, 3, 2, 10, 2);
    const std::vector<std::uint8_t> expected = {
        0b11111000,  // plane 0, line 0: 1 1 1 1 1
        0b00001000,  // line 2: 0 0 0 0 1 (pixel 8)
        0b10000000,  // plane 1, line 0
        0b00000000,  // line 2: the odd pixels only
    };
    EXPECT_EQ(shrunk, expected);
    // Factor 1 keeps everything: 2 planes of 3 lines of 2 bytes make 12.
    EXPECT_EQ(shrink_planar(lines, 2, 3, 2, 10, 1).size(), 12U);
}

// --- external programs ---------------------------------------------------

TEST(ProgramCommand, WordsAtBlanksWithQuotedParts) {
    struct Case {
        const char* command;
        std::vector<std::string> words;
    };
    // Quotes only keep blanks from splitting a word: they may start inside one (a"b c"d gives "ab
    // cd"), an empty pair still makes a word, and an unclosed one runs to the end. Shell
    // characters have no special meaning.
    const Case cases[] = {
        {"EDIT.EXE NOTES.TXT", {"EDIT.EXE", "NOTES.TXT"}},
        {"  spaced\t\tout  ", {"spaced", "out"}},
        {"run \"two words\" x", {"run", "two words", "x"}},
        {"say a\"b c\"d", {"say", "ab cd"}},
        {"empty \"\" arg", {"empty", "", "arg"}},
        {"open \"to the end", {"open", "to the end"}},
        {"no | shell > here; $HOME", {"no", "|", "shell", ">", "here;", "$HOME"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(command_words(c.command), c.words) << c.command;
}

// Gives each test a scratch folder with small scripts that write what they were called with to
// called.txt in the current folder. A test runs a command and then reads that file to learn which
// program really started and with which words.
class ProgramRunning : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Read when the fixture is built, before a test changes PATH. The null check is needed because
    // a std::string must not be built from a null pointer.
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        fs::create_directories("Tools");
        script("Tools/Record.sh", "#!/bin/sh\necho \"$0|$1|$2\" > called.txt\nexit 3\n");
        fs::create_directories("bin");
        script("bin/onpath", "#!/bin/sh\necho onpath > called.txt\n");
        std::ofstream("Tools/PLAIN.TXT") << "not a program\n";
    }
    // The environment belongs to the whole process, so a changed PATH or drive folder would
    // otherwise reach the tests that run afterwards.
    void TearDown() override {
        ::setenv("PATH", old_path.c_str(), 1);
        ::unsetenv("VOD_DRIVE_D");
    }
    // The unnamed stream closes at the end of its statement, so the text is fully written before
    // the file is made executable and run.
    static void script(const char* name, const char* text) {
        std::ofstream(name) << text;
        fs::permissions(name, fs::perms::owner_all);
    }
    // Gives an empty string when no program has written the file. Each script overwrites it, so
    // the line is that of the latest run.
    static std::string called() {
        std::ifstream in("called.txt");
        std::string line;
        std::getline(in, line);
        return line;
    }
};

TEST_F(ProgramRunning, TheProgramIsFoundAsItemPathsAreFound) {
    const ProgramOutcome outcome = run_program_command("TOOLS\\RECORD.SH one \"two words\"");
    EXPECT_EQ(outcome.run, ProgramRun::ran);
    EXPECT_EQ(outcome.exit_status, 3);
    // The outcome keeps the program as the command spelled it, while $0 below shows the path that
    // was found for it.
    EXPECT_EQ(outcome.program, "TOOLS\\RECORD.SH");
    // The file started is the one the path names here; the words follow.
    EXPECT_EQ(called(), "Tools/Record.sh|one|two words");

    ::setenv("VOD_DRIVE_D", folder.path().c_str(), 1);
    EXPECT_EQ(run_program_command("D:\\Tools\\record.sh x").run, ProgramRun::ran);
    // Only one word follows the program, so $2 is empty and the line ends in a bar.
    EXPECT_EQ(called(), (folder.path() / "Tools/Record.sh").string() + "|x|");
}

TEST_F(ProgramRunning, ABareNameIsTheCurrentFoldersOrLookedForInThePath) {
    ::setenv("PATH", (folder.path() / "bin").c_str(), 1);
    EXPECT_EQ(run_program_command("onpath").run, ProgramRun::ran);
    EXPECT_EQ(called(), "onpath");
    script("local", "#!/bin/sh\necho local > called.txt\n");
    script("onpath", "#!/bin/sh\necho here > called.txt\n");
    // bin/onpath is still in the PATH and would write "onpath", so "here" shows that the current
    // folder was searched first, in any case of letters.
    EXPECT_EQ(run_program_command("ONPATH").run, ProgramRun::ran);
    EXPECT_EQ(called(), "here");  // the current folder's comes first
    EXPECT_EQ(run_program_command("Local").run, ProgramRun::ran);
    EXPECT_EQ(called(), "local");
}

TEST_F(ProgramRunning, ACommandThatCannotStartSaysWhy) {
    ::setenv("PATH", (folder.path() / "bin").c_str(), 1);
    struct Case {
        const char* command;
        ProgramRun run;
        const char* reason;
    };
    const Case cases[] = {
        {"NOSUCH.EXE", ProgramRun::not_found, "The program file was not found."},
        {"TOOLS\\PLAIN.TXT", ProgramRun::not_executable, "The program file cannot be executed."},
        {"Tools", ProgramRun::not_executable, "The program file cannot be executed."},
        {"   ", ProgramRun::empty_command, "The execution command is empty."},
        // Quotes with nothing in them are no program either (this started "./").
        {"\"\"", ProgramRun::empty_command, "The execution command is empty."},
        {"\"\" \"\"", ProgramRun::empty_command, "The execution command is empty."},
        {"\"\" Tools\\Record.sh", ProgramRun::no_program,
         "The execution command names no program."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ProgramOutcome outcome = run_program_command(c.command);
        EXPECT_EQ(outcome.run, c.run);
        EXPECT_EQ(program_run_reason(outcome.run), c.reason);
    }
    // Tools/Record.sh would have written this file, so its absence shows that the command with an
    // empty first word did not go on to start its second word.
    EXPECT_FALSE(fs::exists("called.txt"));
}

// A program that does not end by itself is ended when the user asks: asked
// first (SIGTERM), killed (SIGKILL) when it ignores that for the grace
// period; either way the player goes on.
TEST_F(ProgramRunning, AProgramThatHangsIsEndedWhenTheUserAsks) {
    // exec turns the shell into sleep under the same process number, so the number in pid.txt is
    // that of the process that really hangs.
    script("polite.sh", "#!/bin/sh\necho $$ > pid.txt\nexec sleep 600\n");
    // The trap is set before the number is written, so the test cannot ask before SIGTERM is being
    // ignored.
    script("stubborn.sh",
           "#!/bin/sh\ntrap '' TERM\necho $$ > pid.txt\nwhile :; do sleep 1; done\n");
    struct Case {
        const char* command;
        int exit_status;
        bool grace_used;
    };
    // A program ended by a signal reports 128 plus the signal's number: 143 for SIGTERM and 137
    // for SIGKILL.
    const Case cases[] = {{"polite.sh", 128 + SIGTERM, false},
                          {"stubborn.sh", 128 + SIGKILL, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Otherwise the second case would find the first program's number and ask before its own
        // program had set its trap.
        fs::remove("pid.txt");
        int asked = 0;
        const auto start = std::chrono::steady_clock::now();
        // Returning true asks for the end. The count rises only once pid.txt has content, so asked
        // staying at 1 also shows that the callback is not called again after it has asked.
        const ProgramOutcome outcome = run_program_command(c.command, [&](int timeout_ms) {
            EXPECT_GT(timeout_ms, 0);
            // The user asks once the program is under way.
            return fs::exists("pid.txt") && fs::file_size("pid.txt") > 0 && ++asked == 1;
        });
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(outcome.run, ProgramRun::ended_by_user);
        EXPECT_EQ(outcome.exit_status, c.exit_status);
        EXPECT_EQ(asked, 1);
        // The time covers the whole run. The stubborn program must last at least the grace period,
        // and the polite one must be gone before it is over.
        EXPECT_EQ(took >= std::chrono::milliseconds(end_grace_ms), c.grace_used);
        // Nothing of it is left.
        int pid = 0;
        std::ifstream("pid.txt") >> pid;
        // Must hold before the call below, because kill with process 0 addresses the caller's
        // whole process group.
        ASSERT_GT(pid, 0);
        // Signal 0 sends nothing and only checks that the process exists. An ended child that
        // nobody has waited for still exists, so a failure here means it was also reaped.
        EXPECT_NE(::kill(pid, 0), 0);
    }
    // Not asked, a program runs to its own end.
    script("quick.sh", "#!/bin/sh\nexit 4\n");
    const ProgramOutcome quick = run_program_command("quick.sh", [](int) { return false; });
    EXPECT_EQ(quick.run, ProgramRun::ran);
    EXPECT_EQ(quick.exit_status, 4);
}

}  // namespace
}  // namespace vod
