#include "shell/selection.hpp"

#include <gtest/gtest.h>

namespace vod {
namespace {

TEST(Selection, IdsThatCannotNameTheFilesAreRefusedForWhatTheyHold) {
    struct Case {
        const char* id;
        IdRefusal refusal;
    };
    const Case cases[] = {
        {"DEMO", IdRefusal::none},
        {"", IdRefusal::none},  // the main menu asks for an ID
        {"ABCDEFGH", IdRefusal::none},
        {"A B", IdRefusal::spaces},
        {" ", IdRefusal::spaces},
        {"../X", IdRefusal::path_separators},
        {"A\\B", IdRefusal::path_separators},
        {"/", IdRefusal::path_separators},
        {"A/ B", IdRefusal::spaces},  // both: the spaces are named
        {"A.B", IdRefusal::none},
    };
    for (const Case& c : cases) EXPECT_EQ(id_refusal(c.id), c.refusal) << '"' << c.id << '"';
}

}  // namespace
}  // namespace vod
