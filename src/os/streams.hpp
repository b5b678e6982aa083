#pragma once
// A stream on one of the application's files: a std::FILE* opened in exactly
// the mode a screen names ("a+b", "r+b", "rb", "wb"). Closing reports whether
// the stream was open and closed cleanly.

#include <cstdio>
#include <string>

namespace vod {

class Stream {
public:
    Stream() = default;
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Closes what is open, then opens `name` in `mode`. The name is matched
    // to an existing file whatever the case of its letters (see
    // os/directory.hpp), so a file copied from a DOS disk is found and no
    // second file is created beside it.
    bool open(const std::string& name, const char* mode);
    // True when a stream was open and closed without error.
    bool close();
    bool is_open() const { return file_ != nullptr; }
    std::FILE* get() const { return file_; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace vod
