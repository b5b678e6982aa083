/*
 * Checks what goes into a published page and what stays out of it. The page tests look for exact
 * pieces of the generated HTML and script: escaped settings, start files embedded as base64, and
 * the rest listed by size and delivered by scripts of their own. The picture test cuts a PCX file
 * to the length picture_bytes_read gives and loads the cut and the whole file alike, expecting the
 * same screen. The last test lays out real folders with hard and symbolic links and asks
 * PackedPlaces for a verdict on each path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/pcx_loader.hpp"
#include "formats/pcx_writer.hpp"
#include "scratch_folder.hpp"
#include "toolkit/publish/packed_place.hpp"
#include "toolkit/publish/picture_reach.hpp"
#include "toolkit/publish/publish_page.hpp"

namespace vod::toolkit {
namespace {

namespace fs = std::filesystem;

// The tag is placed inside the lang attribute of the page, so a quotation mark must be refused.
// Digits may stand in a later part, as in de-1996, but not in front, as in 1en. The last bad tag
// is 36 letters without a hyphen.
TEST(PublishPage, LanguageTags) {
    for (const char* good : {"en", "nb-NO", "zh-Hant-TW", "x-klingon", "de-1996"})
        EXPECT_TRUE(valid_language_tag(good)) << good;
    for (const char* bad : {"", "-en", "en-", "1en", "en_GB", "a\"b", "en gb",
                            "abcdefghijklmnopqrstuvwxyzabcdefghij"})
        EXPECT_FALSE(valid_language_tag(bad)) << bad;
}

TEST(PublishPage, TheTemplateTakesTheSettingsEscaped) {
    const std::string html = page_html({"A<&\"B", "43", "nb", "vod-icon.png"});
    EXPECT_NE(html.find("<html lang=\"nb\">"), std::string::npos);
    EXPECT_NE(html.find("<title>A&lt;&amp;&quot;B</title>"), std::string::npos);
    EXPECT_NE(html.find("href=\"vod-icon.png\""), std::string::npos);
    EXPECT_NE(html.find("window.vodPageDefaults = {rows: \"43\"};"), std::string::npos);
    EXPECT_NE(html.find("<noscript>"), std::string::npos);
    EXPECT_NE(html.find("id=\"loading\""), std::string::npos);
    // A {{ left over would be a place in the template that was never filled in.
    EXPECT_EQ(html.find("{{"), std::string::npos);
}

// The pair is in application.js itself; every other file is listed there
// with its size, in order, and comes as files/N.js.
TEST(PublishPage, ThePairAtStartTheRestLater) {
    const std::vector<PackedFile> files{
        {"/application/A.kvv", {1, 2}, true},
        {"/application/A.kvh", {3}, true},
        {"/application/P.PCX", {0xFF, 0, 0xFE}, false},
        {"/drives/C/R<.TXT", {}, false},
    };
    const std::string script = application_script("A", files);
    // Base64 works in groups of three bytes and pads the last: 1 and 2 give AQI=, and 3 alone
    // gives Aw==.
    EXPECT_NE(script.find("{path: \"/application/A.kvv\", data: \"AQI=\"}"), std::string::npos);
    EXPECT_NE(script.find("{path: \"/application/A.kvh\", data: \"Aw==\"}"), std::string::npos);
    const std::size_t first = script.find("{path: \"/application/P.PCX\", size: 3}");
    const std::size_t second = script.find("{path: \"/drives/C/R\\u003c.TXT\", size: 0}");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(script.find("P.PCX\", data"), std::string::npos);
    EXPECT_EQ(later_file_name(1), "files/1.js");
    // These are the bytes of P.PCX, the first file listed for later, which arrives as number 0.
    EXPECT_EQ(later_file_script(0, {0xFF, 0, 0xFE}), "vodFileArrived(0, \"/wD+\");\n");
}

// The colour steps every 13 pixels across and every 7 lines down, so pixel (13, 7) has 1 + 1 = 2.
// The tail follows the encoded picture; 37 is odd, so its bytes run through all 256 values before
// they repeat.
std::vector<std::uint8_t> bands(int width, int height, std::size_t tail) {
    PcxImage image{width, height, {}, ega_default_palette()};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(static_cast<std::uint8_t>((y / 7 + x / 13) % 16));
    std::vector<std::uint8_t> file = encode_pcx(image);
    for (std::size_t n = 0; n < tail; ++n) file.push_back(static_cast<std::uint8_t>(n * 37));
    return file;
}

// A header alone, with the extent and lines it declares, and a few runs.
std::vector<std::uint8_t> declared(std::uint16_t xmax, std::uint16_t ymax, std::uint8_t planes,
                                   std::uint16_t bytes_per_line) {
    // The left and top edges stay 0, so 65535 as xmax declares a width of 65536.
    std::vector<std::uint8_t> file(pcx_header_size, 0);
    file[8] = static_cast<std::uint8_t>(xmax), file[9] = static_cast<std::uint8_t>(xmax >> 8);
    file[10] = static_cast<std::uint8_t>(ymax), file[11] = static_cast<std::uint8_t>(ymax >> 8);
    file[65] = planes;
    file[66] = static_cast<std::uint8_t>(bytes_per_line);
    file[67] = static_cast<std::uint8_t>(bytes_per_line >> 8);
    // Each pair is one run: 0xC5 has the two top bits set and a count of 5, so 0x0F is repeated
    // five times. The 64 runs give 320 bytes, far fewer than the header declares.
    for (int n = 0; n < 64; ++n) file.insert(file.end(), {0xC5, 0x0F});
    return file;
}

// What the viewer puts on a screen of `height` rows from the file.
std::vector<std::uint8_t> shown(std::span<const std::uint8_t> file, int height) {
    PcxMemorySource source(file);
    const PcxPicture p = load_pcx_picture(source, PcxScreen{640, height, 4, 0, 0});
    // A refused file gives an empty result, so two files compare equal only when both are refused
    // or both show the same.
    if (p.code != PcxResult::shown) return {};
    // Compares the colours and only the lines that reach the screen, so a cut may drop the lines
    // below it.
    const std::int64_t bytes = p.layout.shown_lines * p.layout.kept.bytes_per_line;
    std::vector<std::uint8_t> out(p.header.colour_map.begin(), p.header.colour_map.end());
    out.insert(out.end(), p.work->bytes().begin(), p.work->bytes().begin() + bytes);
    return out;
}

// A page carries of a picture item what the viewer reads, and the viewer
// shows the cut file as the whole one at 25, 43 and 60 rows; an icon the
// player has no memory for is told by the block it would take.
TEST(PictureReach, WhatAPageCarriesOfAPicture) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        bool cut;
        std::optional<std::int64_t> icon_block;
    };
    // 65536 lines of 4 * 8192 bytes alone make 2147483648, and the block expected is 270336 bytes
    // larger. Both are beyond a signed 32-bit number, hence the 64-bit type.
    const std::vector<Case> cases{
        {"a screenful, one chunk", bands(640, 480, 0), false, std::nullopt},
        {"taller than any screen, with a tail", bands(640, 1200, 300000), true, std::nullopt},
        {"a screenful with a long tail", bands(640, 480, 200000), true, std::nullopt},
        {"a small picture with a palette after it", bands(40, 30, 769), true, std::nullopt},
        {"a short header", std::vector<std::uint8_t>(60, 0), false, std::nullopt},
        {"65536 x 65536, 4 planes", declared(65535, 65535, 4, 8192), false,
         std::int64_t{2147753984}},
        {"just within the largest block", declared(65535, 32767, 4, 8190), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t read = picture_bytes_read(c.file);
        EXPECT_EQ(read < c.file.size(), c.cut) << read << " of " << c.file.size();
        // Taking more than the span holds is undefined, so this must stop the test before
        // first(read).
        ASSERT_LE(read, c.file.size());
        const std::span<const std::uint8_t> cut = std::span(c.file).first(read);
        for (int height : {200, 350, 480}) EXPECT_EQ(shown(cut, height), shown(c.file, height));
        EXPECT_EQ(icon_beyond_memory(c.file), c.icon_block);
    }
}

// An ofstream makes no folders, so the parent comes first. The temporary stream closes at the end
// of its statement, so the file is complete before a link to it is made.
void write(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// One rule for what a page may carry, named in the folder of the
// application (app/) with a drive folder (drive/) beside it.
TEST(PackedPlaces, WhatAPageMayCarry) {
    testing_support::ScratchFolder scratch;
    write("app/PICS/A.PCX");
    write("app/TWIN1.PCX");
    fs::create_hard_link("app/TWIN1.PCX", "app/PICS/TWIN2.PCX");
    write("outside/SECRET.PCX");
    // Unlike the twins, whose names both lie in app, this file has its other name in a folder the
    // page does not cover, which is enough to refuse it.
    fs::create_hard_link("outside/SECRET.PCX", "app/HARD.PCX");
    write("drive/MAP.PCX");
    fs::create_hard_link("drive/MAP.PCX", "app/MAP2.PCX");
    // Link targets are read from the folder of the link, so these lead to app/PICS/A.PCX and to
    // outside. The first is refused even though its target is inside.
    fs::create_symlink("PICS/A.PCX", "app/LINK.PCX");
    fs::create_directory_symlink("../outside", "app/OUT");
    // The variable is set only while places is built, and place_of must still know drive D after
    // it is gone. ../drive counts from the application folder, which leads to drive.
    setenv("VOD_DRIVE_D", "../drive", 1);
    PackedPlaces places("app");
    unsetenv("VOD_DRIVE_D");
    const struct {
        const char* file;
        PlaceVerdict verdict;
        const char* page_path;
    } cases[] = {
        {"app/PICS/A.PCX", PlaceVerdict::inside, "/application/PICS/A.PCX"},
        {"app/./PICS/../PICS/A.PCX", PlaceVerdict::inside, "/application/PICS/A.PCX"},
        {"app/PICS/TWIN2.PCX", PlaceVerdict::inside, "/application/PICS/TWIN2.PCX"},
        {"drive/MAP.PCX", PlaceVerdict::inside, "/drives/D/MAP.PCX"},
        // Its other name lies in the drive's folder: still in the folders.
        {"app/MAP2.PCX", PlaceVerdict::inside, "/application/MAP2.PCX"},
        {"app/HARD.PCX", PlaceVerdict::other_names, ""},
        {"app/LINK.PCX", PlaceVerdict::symbolic_link, ""},
        {"app/OUT/SECRET.PCX", PlaceVerdict::outside, ""},
        {"app/../outside/SECRET.PCX", PlaceVerdict::outside, ""},
        {"app/GONE.PCX", PlaceVerdict::missing, ""},
    };
    // A path is resolved before it is named, so app/./PICS/../PICS/A.PCX comes out as
    // /application/PICS/A.PCX. In the table, a verdict other than inside goes with an empty page
    // path.
    for (const auto& c : cases) {
        const FilePlace place = places.place_of(c.file);
        EXPECT_EQ(place.verdict, c.verdict) << c.file;
        EXPECT_EQ(place.page_path, c.page_path) << c.file;
    }
}

}  // namespace
}  // namespace vod::toolkit
