#pragma once
// What can go wrong with one of the application's files, and the result of
// an operation on one: FileResult<T> is its value or the fault that kept it
// from being found, FileResult<void> only succeeds or fails.

#include <cstdint>

#include "os/error_or.hpp"

namespace vod {

enum class FileError : std::uint8_t {
    end_of_file,   // a read found fewer bytes than asked, without an error
    read_error,    // a read failed (the stream's error indicator was set)
    write_error,   // a write or flush failed, or wrote only part of its bytes
    access_error,  // opening, positioning or closing failed
    not_regular,   // the name is a FIFO, a device, a folder or a socket
    not_open,      // the stream has no file
};

template <typename T>
using FileResult = ErrorOr<T, FileError>;

}  // namespace vod
