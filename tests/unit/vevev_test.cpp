// The generator's own part: the desktop entry that plays an application
// (its quoting and escapes), the read-me, the check it runs and the files
// it writes, and the report it gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"
#include "designer_rig.hpp"
#include "formats/pcx_writer.hpp"
#include "scratch_folder.hpp"
#include "vevev/generated_files.hpp"
#include "vevev/generation_run.hpp"

namespace vod {
namespace {

using testing_support::ScratchFolder;
using testing_support::write_bytes;
namespace fs = std::filesystem;

// An argument passes two independent rules. Reserved characters, a blank or an empty argument
// bring double quotes, inside which a quote, backtick, dollar sign or backslash gets a backslash
// before it. A percent sign is doubled with or without quotes: 50% becomes 50%% and stays bare,
// while "a b%" is both quoted and doubled.
TEST(DesktopEntry, ExecArgumentsAreQuotedWhenTheyHoldReservedCharacters) {
    // Each pair is the raw argument and the text expected for it. Both are C++ literals, so the
    // backslash case is one backslash going in and two coming out.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/vod", "/usr/bin/vod"},
        {"DEMO", "DEMO"},
        {"/home/an author/bin/vod", "\"/home/an author/bin/vod\""},
        {"A$B", "\"A\\$B\""},
        {"say\"hi\"", "\"say\\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"tick`", "\"tick\\`\""},
        {"50%", "50%%"},  // no field code
        {"a b%", "\"a b%%\""},
        {"semi;colon", "\"semi;colon\""},
        {"", "\"\""},
    };
    for (const auto& [argument, written] : cases) EXPECT_EQ(exec_argument(argument), written);
}

TEST(DesktopEntry, StringValuesEscapeBackslashesAndControls) {
    EXPECT_EQ(desktop_string("plain"), "plain");
    EXPECT_EQ(desktop_string("a\\b"), "a\\\\b");
    EXPECT_EQ(desktop_string("two\nlines\tand\r"), "two\\nlines\\tand\\r");
    // Only the leading blank turns into \s; the inner blanks and the one at the end stay as they
    // are.
    EXPECT_EQ(desktop_string(" lead and inner "), "\\slead and inner ");
}

TEST(DesktopEntry, PlaysTheApplicationInItsFolder) {
    const PlayCommand play{"/opt/kv dir/vod", "/home/author/apps", "DEMO"};
    EXPECT_EQ(desktop_entry(play),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Version=1.0\n"
              "Name=DEMO\n"
              "Comment=The Kalvio application DEMO\n"
              // Quoted for the blank; the string escape doubles nothing here.
              "Exec=\"/opt/kv dir/vod\" --play DEMO\n"
              "Path=/home/author/apps\n"
              "Icon=vod\n"
              "Terminal=false\n"
              "Categories=Education;\n");
    // A backslash is escaped twice: once inside the quotes, once as a string.
    const std::string odd = desktop_entry(PlayCommand{"/opt/a\\b/vod", "/x", "A$"});
    // The single backslash in the path becomes two by the quoting and four by the string escape.
    // The dollar sign gets one backslash from the quoting, which the string escape then doubles.
    // Swapping or merging the two steps would change these counts.
    EXPECT_NE(odd.find("Exec=\"/opt/a\\\\\\\\b/vod\" --play \"A\\\\$\"\n"), std::string::npos)
        << odd;
    // Only fragments of the read-me are looked for, so the rest of its wording can change without
    // breaking this test.
    const std::string readme = readme_text(play);
    EXPECT_NE(readme.find("    /opt/kv dir/vod --play DEMO\n"), std::string::npos);
    EXPECT_NE(readme.find("DEMO.desktop"), std::string::npos);
    EXPECT_NE(readme.find("Tab shows the hotspots"), std::string::npos);
}

// --- a run of the generator ----------------------------------------------

std::vector<std::uint8_t> packed_items(std::initializer_list<ItemRecord> items) {
    // The packed records are joined end to end in list order, with no header or separator between
    // them; an empty list gives no bytes.
    std::vector<std::uint8_t> bytes;
    for (const ItemRecord& r : items) {
        const auto p = r.pack();
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
}

std::vector<std::uint8_t> packed_nodes(std::initializer_list<HierarchyRecord> nodes) {
    std::vector<std::uint8_t> bytes;
    for (const HierarchyRecord& r : nodes) {
        const auto p = r.pack();
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
}

// Every test starts from a small application without findings, which SetUp writes and a test may
// then replace or damage. The tests use bare file names while the generator is given play.folder,
// so the scratch folder has to be the current directory for both to mean the same files.
class Generation : public ::testing::Test {
protected:
    ScratchFolder folder;
    PlayCommand play{"/usr/local/bin/vod", "", "DEMO"};

    void SetUp() override {
        // The folder is only known once the scratch folder exists, so play holds an empty one
        // until here.
        play.folder = folder.path().string();
        ItemRecord item;
        // The number matches the node's item_ref below, and the count of 1 matches the single node
        // naming the item. Changing one without the other gives the check something to report.
        item.item_number = 1;
        item.item_path = "CITY.PCX";
        item.button_text = "City";
        item.reference_count = 1;
        HierarchyRecord node;
        node.key = "1";
        node.item_ref = 1;
        node.name = "VIEWABLE ITEM";
        write_bytes("DEMO.kvv", packed_items({item}));
        write_bytes("DEMO.kvh", packed_nodes({node}));
        // The picture the item names is there.
        write_bytes("CITY.PCX", {});
    }
    // A file that can't be opened reads as an empty string, so a missing file shows up as a failed
    // comparison and not as an exception.
    static std::string text_of(const std::string& name) {
        std::ifstream in(name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The entry's icon: the Main Screen's first icon picture, as PNG beside the
// files, or else the designer's icon.
TEST_F(Generation, TheEntryShowsTheMainScreensFirstIcon) {
    (void)run_generation(play);
    // The line breaks on both sides make this match the whole line, not merely a value beginning
    // with vod.
    EXPECT_NE(text_of("DEMO.desktop").find("\nIcon=vod\n"), std::string::npos)
        << "a text button shows no icon";
    EXPECT_FALSE(fs::exists("DEMO-icon.png"));

    ItemRecord text_item;
    text_item.item_number = 1;
    text_item.item_path = "CITY.PCX";
    text_item.button_text = "City";
    text_item.icon_path = "OLD.PCX";  // kept by an old record, not shown
    text_item.reference_count = 1;
    ItemRecord icon_item = text_item;
    icon_item.item_number = 2;
    // Both items have an icon path, but text_item also has button text, and that makes it a text
    // button. With the text emptied, this second item is the first one to show an icon.
    icon_item.button_text = "";
    icon_item.item_name = "Map";
    icon_item.icon_path = "PICS\\ICON";  // ".pcx" is added, as the player does
    HierarchyRecord first, second;
    first.key = "1";
    first.item_ref = 1;
    second.key = "2";
    second.item_ref = 2;
    write_bytes("DEMO.kvv", packed_items({text_item, icon_item}));
    write_bytes("DEMO.kvh", packed_nodes({first, second}));
    fs::create_directories("PICS");
    // 20 by 10 gives the 200 pixels. The sides differ so that a swapped width and height would be
    // noticed in the PNG header.
    PcxImage icon{20, 10, std::vector<std::uint8_t>(200, 4), ega_default_palette()};
    // The record says PICS\ICON but the file is PICS/icon.pcx, so finding it takes a turned
    // separator, the added ending and a match that ignores case.
    ASSERT_TRUE(write_pcx_file("PICS/icon.pcx", icon));

    // The first run already left a DEMO.desktop with Icon=vod, so this run must also replace an
    // existing entry.
    const GenerationOutcome outcome = run_generation(play);
    const std::string png_path = play.folder + "/DEMO-icon.png";
    EXPECT_NE(text_of("DEMO.desktop").find("\nIcon=" + png_path + "\n"), std::string::npos)
        << text_of("DEMO.desktop");
    ASSERT_TRUE(fs::exists("DEMO-icon.png"));
    const std::string png = text_of("DEMO-icon.png");
    // Stops the test before the header bytes up to index 23 are read from a string that is too
    // short.
    ASSERT_GT(png.size(), 24U);
    // Byte 0 of the PNG signature is not a letter, so the name starts at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height in the header, big-endian.
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 20);
    // Width takes bytes 16 to 19 and height 20 to 23; both values fit in the lowest byte, which
    // comes last.
    EXPECT_EQ(static_cast<unsigned char>(png[23]), 10);
    EXPECT_NE(std::find_if(outcome.files.begin(), outcome.files.end(),
                           [](const GeneratedFile& f) { return f.name == "DEMO-icon.png"; }),
              outcome.files.end());
}

TEST_F(Generation, ACleanApplicationGetsItsTwoFiles) {
    const GenerationOutcome outcome = run_generation(play);
    // Neither the palette note nor the DEMO-web/ line in the report below counts against
    // completeness.
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.live_items, 1U);
    EXPECT_EQ(outcome.nodes, 1U);
    EXPECT_EQ(text_of("DEMO.desktop"), desktop_entry(play));
    EXPECT_EQ(text_of("DEMO-README.txt"), readme_text(play));
    EXPECT_EQ(report_lines(outcome, 8),
              (std::vector<std::string>{"Application DEMO: 1 item in DEMO.kvv, 1 node in DEMO.kvh.",
                                        "The check found no damage.",
                                        "Note: 1 picture is shown without its own palette (kvtool "
                                        "check DEMO names it).",
                                        "Written: DEMO.desktop.", "Written: DEMO-README.txt.",
                                        // No player for the browser beside the tests.
                                        "Not written: DEMO-web/: the player for the browser is not "
                                        "installed.",
                                        "Play it with: vod --play DEMO"}));
}

TEST_F(Generation, FindingsAreReportedAndTheFilesStillWritten) {
    // Item 1 named by its node, but its count says 3; a node names item 4.
    ItemRecord item;
    item.item_number = 1;
    item.item_path = "CITY.PCX";
    item.button_text = "City";
    item.reference_count = 3;
    HierarchyRecord one, two;
    one.key = "1";
    one.item_ref = 1;
    one.name = "VIEWABLE ITEM";
    two.key = "2";
    two.item_ref = 4;
    two.name = "VIEWABLE ITEM";
    write_bytes("DEMO.kvv", packed_items({item}));
    write_bytes("DEMO.kvh", packed_nodes({one, two}));
    const GenerationOutcome outcome = run_generation(play);
    // Findings alone make the run incomplete, even though the entry is written.
    EXPECT_FALSE(outcome.complete());
    ASSERT_EQ(outcome.findings.size(), 2U);
    EXPECT_TRUE(fs::exists("DEMO.desktop"));
    // The second argument limits how many findings are listed: with 2 found and a limit of 1, one
    // is shown and the other is counted in "... and 1 more."
    const std::vector<std::string> lines = report_lines(outcome, 1);
    ASSERT_GE(lines.size(), 6U);
    // The sentence wraps after "mends" and goes on in lines[2], which is why the first finding is
    // at index 3.
    EXPECT_EQ(lines[1], "The check found 2 problems (kvtool check DEMO lists them; --repair mends");
    // rfind from position 0 tests for a prefix. It fits both DEMO.kvv and DEMO.kvh, so the order
    // of the two findings is left open.
    EXPECT_EQ(lines[3].rfind("  DEMO.kv", 0), 0U) << lines[3];
    EXPECT_EQ(lines[4], "  ... and 1 more.");
}

TEST_F(Generation, NothingIsWrittenWithoutAHierarchy) {
    // The item file stays, so the missing hierarchy alone makes the application unplayable.
    fs::remove("DEMO.kvh");
    const GenerationOutcome outcome = run_generation(play);
    EXPECT_FALSE(outcome.playable());
    EXPECT_FALSE(outcome.complete());
    EXPECT_FALSE(fs::exists("DEMO.desktop"));
    const std::vector<std::string> lines = report_lines(outcome, 8);
    EXPECT_EQ(lines[1], "DEMO.kvh: no such file.");
    EXPECT_EQ(lines.back(), "There is no hierarchy to play: nothing was written.");
}

TEST_F(Generation, AFolderInTheWayIsLeftAlone) {
    // A directory takes the name of the entry, so the generator can't write there without removing
    // something it did not make.
    fs::create_directory("DEMO.desktop");
    const GenerationOutcome outcome = run_generation(play);
    EXPECT_FALSE(outcome.complete());
    EXPECT_TRUE(fs::is_directory("DEMO.desktop"));
    const std::vector<std::string> lines = report_lines(outcome, 8);
    // The whole line is searched for anywhere in the report, so its position doesn't matter.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Not written: DEMO.desktop: not a regular file: left alone."),
              lines.end());
    // One file that can't be written doesn't stop the others.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Written: DEMO-README.txt."), lines.end());
}

}  // namespace
}  // namespace vod
