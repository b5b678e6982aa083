// Whether two paths name one file: by identity where the file exists, by
// the name in its folder otherwise, links followed, letters of any case.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "os/file_identity.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;

struct IdentityCase {
    const char* a;
    const char* b;
    bool same;
};
void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.a << (c.same ? " is " : " is not ") << c.b;
}

// The folder: app/DEMO.kvv (a file), app/to-items -> DEMO.kvv,
// app/hard (a hard link of DEMO.kvv), app/gone -> DEMO.kvs (dangling),
// applink -> app, other/DEMO.kvv (another file of the same name),
// other/up -> ../app/DEMO.kvl (dangling, into app), deep -> app/sub
// (whose ".." is app, not the folder deep is in).
class FileIdentity : public ::testing::TestWithParam<IdentityCase> {
protected:
    FileIdentity() {
        fs::create_directories("app");
        fs::create_directories("other");
        std::ofstream("app/DEMO.kvv") << "items";
        std::ofstream("other/DEMO.kvv") << "items";
        fs::create_symlink("DEMO.kvv", "app/to-items");
        fs::create_hard_link("app/DEMO.kvv", "app/hard");
        fs::create_symlink("DEMO.kvs", "app/gone");
        fs::create_directory_symlink("app", "applink");
        fs::create_symlink("../app/DEMO.kvl", "other/up");
        fs::create_directories("app/sub");
        fs::create_directory_symlink("app/sub", "deep");
    }
    testing_support::ScratchFolder folder_{"vod-identity-test"};
};

TEST_P(FileIdentity, AnswersForEveryWayOfNaming) {
    const IdentityCase& c = GetParam();
    EXPECT_EQ(same_file_or_name(c.a, c.b), c.same) << c.a << " and " << c.b;
    EXPECT_EQ(same_file_or_name(c.b, c.a), c.same) << c.b << " and " << c.a;
}

INSTANTIATE_TEST_SUITE_P(Cases, FileIdentity,
                         ::testing::Values(IdentityCase{"app/DEMO.kvv", "app/DEMO.kvv", true},
                                           IdentityCase{"app/DEMO.kvv", "app/demo.KVV", true},
                                           IdentityCase{"app/DEMO.kvv", "app/to-items", true},
                                           IdentityCase{"app/DEMO.kvv", "app/hard", true},
                                           IdentityCase{"app/DEMO.kvv", "applink/DEMO.kvv", true},
                                           IdentityCase{"app/DEMO.kvv", "other/../app/DEMO.kvv",
                                                        true},
                                           IdentityCase{"app/DEMO.kvs", "app/gone", true},
                                           IdentityCase{"app/DEMO.kvs", "applink/demo.kvs", true},
                                           IdentityCase{"app/DEMO.kvl", "other/up", true},
                                           IdentityCase{"app/DEMO.kvv", "deep/../DEMO.kvv", true},
                                           IdentityCase{"app/DEMO.kvs", "deep/../DEMO.kvs", true},
                                           IdentityCase{"DEMO.kvs", "deep/../DEMO.kvs", false},
                                           IdentityCase{"app/DEMO.kvv", "other/DEMO.kvv", false},
                                           IdentityCase{"app/DEMO.kvv", "app/DEMO.kvh", false},
                                           IdentityCase{"app/DEMO.kvv", "app/DEMO.kvv.bak", false},
                                           IdentityCase{"app/DEMO.kvs", "other/DEMO.kvs", false},
                                           IdentityCase{"app/gone", "app/to-items", false}));

}  // namespace
}  // namespace vod
