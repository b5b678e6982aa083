// Item paths as DOS wrote them, found on this machine: the drive letter's
// folder from VOD_DRIVE_X, the separators, the names as written when no
// file matches them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "formats/item_path.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

using namespace testing_support;

// VOD_DRIVE_C as a case sets it (nullopt: not set), put back afterwards.
class DriveSetting {
public:
    explicit DriveSetting(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("VOD_DRIVE_C")) old_ = old;
        if (value)
            ::setenv("VOD_DRIVE_C", value->c_str(), 1);
        else
            ::unsetenv("VOD_DRIVE_C");
    }
    ~DriveSetting() {
        if (old_)
            ::setenv("VOD_DRIVE_C", old_->c_str(), 1);
        else
            ::unsetenv("VOD_DRIVE_C");
    }
    DriveSetting(const DriveSetting&) = delete;
    DriveSetting& operator=(const DriveSetting&) = delete;

private:
    std::optional<std::string> old_;
};

TEST(ItemPath, DriveLettersAndSeparators) {
    // An empty folder made current: no name below matches a file, so each
    // stays as written.
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::optional<std::string> drive_c;
        const char* path;
        const char* resolved;
    };
    const std::vector<Case> cases = {
        {"an empty setting is the current folder", "", "C:\\PIC.PCX", "./PIC.PCX"},
        {"an empty setting, no backslash", "", "C:PIC.PCX", "./PIC.PCX"},
        {"an empty setting, a folder below it", "", "c:\\PICS\\CITY.PCX", "./PICS/CITY.PCX"},
        {"a folder", "/srv/c", "C:\\PIC.PCX", "/srv/c/PIC.PCX"},
        {"a folder with its slash", "/srv/c/", "C:PIC.PCX", "/srv/c/PIC.PCX"},
        {"not set: the drive is dropped", std::nullopt, "C:\\PIC.PCX", "/PIC.PCX"},
        {"not set, no backslash", std::nullopt, "C:PIC.PCX", "PIC.PCX"},
        {"another drive is not C's", "/srv/c", "X:\\PIC.PCX", "/PIC.PCX"},
        {"no drive", "/srv/c", "PICS\\\\OLD/CITY.PCX", "PICS/OLD/CITY.PCX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DriveSetting setting(c.drive_c);
        EXPECT_EQ(resolve_item_path(c.path), c.resolved);
    }
}

TEST(ItemPath, ResolvedInTheApplicationsFolder) {
    // The application lies in app/, the process's folder is its parent:
    // names are matched in app/, in any case, and a relative drive folder
    // lies in app/ too. An absolute path stays where it is.
    ScratchFolder folder;
    std::filesystem::create_directories("app/pics/old");
    std::filesystem::create_directories("app/drv");
    std::ofstream("app/pics/old/city.pcx") << "x";
    struct Case {
        const char* name;
        std::optional<std::string> drive_c;
        const char* path;
        const char* resolved;
    };
    const std::vector<Case> cases = {
        {"matched in any case", std::nullopt, "PICS\\OLD\\CITY.PCX", "app/pics/old/city.pcx"},
        {"no match: as written", std::nullopt, "PICS\\NEW.PCX", "app/pics/NEW.PCX"},
        {"a relative drive folder", "drv", "C:\\PIC.PCX", "app/drv/PIC.PCX"},
        {"an empty setting is the folder", "", "C:PIC.PCX", "app/./PIC.PCX"},
        {"an absolute path", std::nullopt, "\\NO-SUCH-ROOT\\PIC.PCX", "/NO-SUCH-ROOT/PIC.PCX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DriveSetting setting(c.drive_c);
        EXPECT_EQ(resolve_item_path(c.path, "app"), c.resolved);
    }
}

TEST(ItemPath, APictureWithoutAnExtensionIsOpenedAsPcx) {
    EXPECT_EQ(picture_file_name("PICS\\CITY"), "PICS\\CITY.pcx");
    EXPECT_EQ(picture_file_name("PICS\\CITY.PCX"), "PICS\\CITY.PCX");
    EXPECT_EQ(picture_file_name("OLD.DIR\\CITY"), "OLD.DIR\\CITY.pcx");
}

}  // namespace
}  // namespace vod
