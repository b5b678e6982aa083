/*
 * Checks the type that holds either a value or an error, and the macro that passes errors up to
 * the caller. Small functions succeed or fail on request, and others chain them through VOD_TRY,
 * so that the tests see which error comes out at the top. The cases cover results with a value,
 * results without one, and errors that can only be moved.
 */
#include "os/error_or.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "os/file_result.hpp"

namespace vod {
namespace {

FileResult<int> parsed(bool ok) {
    if (!ok) return Failure{FileError::read_error};
    return 7;
}

// VOD_TRY hands on the first error and goes on with the value otherwise.
FileResult<std::string> doubled(bool first, bool second) {
    const int a = VOD_TRY(parsed(first));
    const int b = VOD_TRY(parsed(second));
    return std::to_string(a + b);
}

FileResult<void> checked(bool ok) {
    if (!ok) return Failure{FileError::write_error};
    return {};
}

FileResult<void> both_checked(bool first, bool second) {
    // With no value to hand on, VOD_TRY stands as a statement of its own and leaves the function
    // on failure.
    VOD_TRY(checked(first));
    VOD_TRY(checked(second));
    return {};
}

TEST(ErrorOr, AValueOrAnError) {
    const FileResult<int> value = parsed(true);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 7);
    const FileResult<int> error = parsed(false);
    ASSERT_FALSE(error);
    EXPECT_EQ(error.error(), FileError::read_error);
    EXPECT_EQ(error, Failure{FileError::read_error});
    EXPECT_FALSE(error == Failure{FileError::write_error});
    // A result that holds a value is unequal to a Failure, whatever error that carries.
    EXPECT_FALSE(value == Failure{FileError::read_error});
    EXPECT_EQ(error.value_or(-1), -1);
}

TEST(ErrorOr, TryReturnsTheFirstError) {
    EXPECT_EQ(doubled(true, true).value_or(""), "14");
    EXPECT_EQ(doubled(false, true).error(), FileError::read_error);
    EXPECT_EQ(doubled(true, false).error(), FileError::read_error);
}

// An operation that only succeeds or fails.
TEST(ErrorOr, VoidSucceedsOrFails) {
    EXPECT_TRUE(both_checked(true, true));
    EXPECT_EQ(both_checked(false, true), Failure{FileError::write_error});
    EXPECT_EQ(both_checked(true, false), Failure{FileError::write_error});
    FileResult<void> result = checked(true);
    result = checked(false);
    EXPECT_EQ(result.release_error(), FileError::write_error);
    EXPECT_EQ(FileResult<void>{}, FileResult<void>{});
    EXPECT_FALSE(FileResult<void>{} == checked(false));
}

// An error that carries what was found before it (a partial table) is
// handed up moved, never copied: a move-only error passes through VOD_TRY.
struct CutShort {
    std::unique_ptr<std::vector<int>> before;
};

ErrorOr<int, CutShort> scanned(bool ok) {
    // The vector holds three ones; its size shows at the end that the contents arrived.
    if (!ok) return Failure{CutShort{std::make_unique<std::vector<int>>(3, 1)}};
    return 1;
}

ErrorOr<int, CutShort> scanned_twice(bool ok) {
    // VOD_TRY yields a value, so it fits inside a sum: 1 + 1 gives 2, while a failure returns from
    // the function before any addition.
    return VOD_TRY(scanned(true)) + VOD_TRY(scanned(ok));
}

TEST(ErrorOr, ErrorsAreMovedUp) {
    EXPECT_EQ(scanned_twice(true).value_or(0), 2);
    ErrorOr<int, CutShort> cut = scanned_twice(false);
    ASSERT_FALSE(cut);
    const CutShort error = cut.release_error();
    ASSERT_NE(error.before, nullptr);
    EXPECT_EQ(error.before->size(), 3u);
}

}  // namespace
}  // namespace vod
