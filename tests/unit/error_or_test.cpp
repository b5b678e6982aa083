/*
 * Checks that ErrorOr carries either a value or an error, and that VOD_TRY unwraps the one and
 * returns the other from the enclosing function.
 */
#include "os/error_or.hpp"

#include <gtest/gtest.h>

#include <string>

#include "os/streams.hpp"

namespace vod {
namespace {

ErrorOr<int, FileStatus> parsed(bool ok) {
    if (!ok) return Failure{FileStatus::read_error};
    return 7;
}

// VOD_TRY hands on the first error and goes on with the value otherwise.
ErrorOr<std::string, FileStatus> doubled(bool first, bool second) {
    // On a failure doubled returns here, and its int error becomes an ErrorOr of std::string.
    const int a = VOD_TRY(parsed(first));
    const int b = VOD_TRY(parsed(second));
    return std::to_string(a + b);
}

TEST(ErrorOr, AValueOrAnError) {
    const ErrorOr<int, FileStatus> value = parsed(true);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 7);
    const ErrorOr<int, FileStatus> error = parsed(false);
    ASSERT_FALSE(error);
    EXPECT_EQ(error.error(), FileStatus::read_error);
    EXPECT_EQ(error.value_or(-1), -1);
}

TEST(ErrorOr, TryReturnsTheFirstError) {
    // Two successes give 7 + 7, so "14".
    EXPECT_EQ(doubled(true, true).value_or(""), "14");
    EXPECT_EQ(doubled(false, true).error(), FileStatus::read_error);
    EXPECT_EQ(doubled(true, false).error(), FileStatus::read_error);
}

}  // namespace
}  // namespace vod
