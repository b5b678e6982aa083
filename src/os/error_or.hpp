#pragma once
// A value, or the error that kept it from being found: what an operation
// returns when "nothing" and "failed" must not look alike. It follows the
// shape of std::expected (value(), error(), has_value(), value_or), which
// the standard library this project builds with offers only from C++23 on.
//
//     ErrorOr<LiveRange, FileStatus> range = file.find_live_range();
//     if (!range) return range.error();
//
// VOD_TRY(expression) gives the value of an ErrorOr, or returns its error
// from the calling function, which returns an ErrorOr of the same error
// type.

#include <cassert>
#include <utility>
#include <variant>

namespace vod {

// The error an ErrorOr is made from: `return Failure{FileStatus::read_error};`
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
    T value_or(T fallback) const& { return has_value() ? std::get<0>(state_) : fallback; }

    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

private:
    std::variant<T, E> state_;
};

}  // namespace vod

// A GNU statement expression, as GCC and Clang both have: the value of the
// ErrorOr, or a return of its error.
#define VOD_TRY(expression)                                                   \
    ({                                                                        \
        auto vod_try_result_ = (expression);                                  \
        if (!vod_try_result_) return ::vod::Failure{vod_try_result_.error()}; \
        std::move(vod_try_result_).value();                                   \
    })
