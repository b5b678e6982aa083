#pragma once
// A value, or the error that kept it from being found: what an operation
// returns when "nothing" and "failed" must not look alike. It follows the
// shape of std::expected (value(), error(), has_value(), value_or, and
// comparison with a Failure as with std::unexpected), which the standard
// library this project builds with offers only from C++23 on.
//
//     FileResult<LiveRange> range = file.find_live_range();
//     if (!range) return Failure{range.release_error()};
//
// ErrorOr<void, E> is an operation that only succeeds or fails: `return {};`
// on success, `return Failure{FileError::write_error};` otherwise.
//
// An error type says only what went wrong: it has no value for success
// (FileError, os/file_result.hpp), so that no result is neither a value
// nor an error.
//
// VOD_TRY(expression) gives the value of an ErrorOr, or returns its error
// (moved, not copied) from the calling function, which returns an ErrorOr
// of the same error type.

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

namespace vod {

// The error an ErrorOr is made from: `return Failure{FileError::read_error};`
template <typename E>
struct Failure {
    E error;
};
template <typename E>
Failure(E) -> Failure<E>;

template <typename T, typename E>
class [[nodiscard]] ErrorOr {
public:
    ErrorOr(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    ErrorOr(Failure<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(has_value());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(has_value());
        return std::get<0>(std::move(state_));
    }
    const E& error() const {
        assert(!has_value());
        return std::get<1>(state_);
    }
    // The error, moved out: what is handed on up, a partial result with it.
    E release_error() {
        assert(!has_value());
        return std::get<1>(std::move(state_));
    }
    T value_or(T fallback) const& { return has_value() ? std::get<0>(state_) : fallback; }

    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // True when this failed with exactly that error.
    friend bool operator==(const ErrorOr& result, const Failure<E>& failure) {
        return !result.has_value() && result.error() == failure.error;
    }
    friend bool operator==(const ErrorOr& a, const ErrorOr& b) { return a.state_ == b.state_; }

private:
    std::variant<T, E> state_;
};

template <typename E>
class [[nodiscard]] ErrorOr<void, E> {
public:
    ErrorOr() = default;
    ErrorOr(Failure<E> failure) : error_(std::move(failure.error)) {}

    bool has_value() const { return !error_.has_value(); }
    explicit operator bool() const { return has_value(); }

    void value() const { assert(has_value()); }
    const E& error() const {
        assert(!has_value());
        return *error_;
    }
    E release_error() {
        assert(!has_value());
        return std::move(*error_);
    }

    friend bool operator==(const ErrorOr& result, const Failure<E>& failure) {
        return !result.has_value() && result.error() == failure.error;
    }
    friend bool operator==(const ErrorOr& a, const ErrorOr& b) { return a.error_ == b.error_; }

private:
    std::optional<E> error_;
};

}  // namespace vod

// A GNU statement expression, as GCC and Clang both have: the value of the
// ErrorOr, or a return of its error.
#define VOD_TRY(expression)                                                           \
    ({                                                                                \
        auto vod_try_result_ = (expression);                                          \
        if (!vod_try_result_) return ::vod::Failure{vod_try_result_.release_error()}; \
        std::move(vod_try_result_).value();                                           \
    })
