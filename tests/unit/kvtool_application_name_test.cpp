// An application named on kvtool's command line as [DIR/]ID: the folder is
// what stands before the last "/", kept as written ("/" is the root
// folder), and is empty only when no "/" is given.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "toolkit/files/application_files.hpp"

namespace vod::toolkit {
namespace {

struct NameCase {
    const char* argument;
    std::optional<ApplicationName> name;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.argument << '"';
}

class ApplicationNameParse : public ::testing::TestWithParam<NameCase> {};

TEST_P(ApplicationNameParse, SplitsTheFolderFromTheId) {
    const NameCase& c = GetParam();
    const auto name = parse_application_name(c.argument);
    ASSERT_EQ(name.has_value(), c.name.has_value()) << c.argument;
    if (!name) return;
    EXPECT_EQ(name->folder, c.name->folder) << c.argument;
    EXPECT_EQ(name->id, c.name->id) << c.argument;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationNameParse,
    ::testing::Values(NameCase{"DEMO", ApplicationName{"", "DEMO"}},
                      NameCase{"/DEMO", ApplicationName{"/", "DEMO"}},
                      NameCase{"app/DEMO", ApplicationName{"app/", "DEMO"}},
                      NameCase{"./DEMO", ApplicationName{"./", "DEMO"}},
                      NameCase{"-/DEMO", ApplicationName{"-/", "DEMO"}},
                      NameCase{"a/b/DEMO", ApplicationName{"a/b/", "DEMO"}},
                      NameCase{"", std::nullopt}, NameCase{"app/", std::nullopt},
                      NameCase{"/", std::nullopt}, NameCase{"app/..", std::nullopt},
                      NameCase{".", std::nullopt}, NameCase{"app/TOOLONGID", std::nullopt}));

}  // namespace
}  // namespace vod::toolkit
