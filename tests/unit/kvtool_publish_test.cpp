#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_folder.hpp"
#include "toolkit/publish/packed_place.hpp"
#include "toolkit/publish/publish_page.hpp"

namespace vod::toolkit {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_NE(script.find("{path: \"/application/A.kvv\", data: \"AQI=\"}"), std::string::npos);
    EXPECT_NE(script.find("{path: \"/application/A.kvh\", data: \"Aw==\"}"), std::string::npos);
    const std::size_t first = script.find("{path: \"/application/P.PCX\", size: 3}");
    const std::size_t second = script.find("{path: \"/drives/C/R\\u003c.TXT\", size: 0}");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(script.find("P.PCX\", data"), std::string::npos);
    EXPECT_EQ(later_file_name(1), "files/1.js");
    EXPECT_EQ(later_file_script(0, {0xFF, 0, 0xFE}), "vodFileArrived(0, \"/wD+\");\n");
}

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
    fs::create_hard_link("outside/SECRET.PCX", "app/HARD.PCX");
    write("drive/MAP.PCX");
    fs::create_hard_link("drive/MAP.PCX", "app/MAP2.PCX");
    fs::create_symlink("PICS/A.PCX", "app/LINK.PCX");
    fs::create_directory_symlink("../outside", "app/OUT");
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
    for (const auto& c : cases) {
        const FilePlace place = places.place_of(c.file);
        EXPECT_EQ(place.verdict, c.verdict) << c.file;
        EXPECT_EQ(place.page_path, c.page_path) << c.file;
    }
}

}  // namespace
}  // namespace vod::toolkit
