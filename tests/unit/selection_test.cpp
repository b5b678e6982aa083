#include "os/application_id.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vod {
namespace {

// The one rule the designer, the player, the generator and kvtool keep.
TEST(Selection, IdsThatCannotNameTheFilesAreRefusedForWhatTheyHold) {
    struct Case {
        const char* id;
        IdRefusal refusal;
    };
    const Case cases[] = {
        {"DEMO", IdRefusal::none},
        {"", IdRefusal::empty},  // the main menu asks for an ID
        {"ABCDEFGH", IdRefusal::none},
        {"A B", IdRefusal::spaces},
        {" ", IdRefusal::spaces},
        {"../X", IdRefusal::path_separators},
        {"A\\B", IdRefusal::path_separators},
        {"/", IdRefusal::path_separators},
        {"A/ B", IdRefusal::spaces},  // both: the spaces are named
        {"A.B", IdRefusal::none},
        {"A:B", IdRefusal::none},  // a name like any other in the folder
        {"*?<>|:\"B", IdRefusal::none},
        {"A\tB", IdRefusal::spaces},
        {"A\x01", IdRefusal::control_characters},
        {"A\x7f", IdRefusal::control_characters},
        {"ABCDEFGHI", IdRefusal::too_long},
        {"ABCDEFGHIJKLMNOPQRST", IdRefusal::too_long},
    };
    for (const Case& c : cases)
        EXPECT_EQ(application_id_refusal(c.id), c.refusal) << '"' << c.id << '"';
    EXPECT_EQ(application_id_refusal(std::string(300, 'A')), IdRefusal::too_long);
}

}  // namespace
}  // namespace vod
