#pragma once
// A report held in an anonymous temporary file, read from its start.

#include <cstdio>
#include <stdexcept>
#include <string>

namespace vod::testing_support {

class TempReport {
public:
    explicit TempReport(const std::string& bytes) : file_(std::tmpfile()) {
        if (file_ == nullptr) throw std::runtime_error("no temporary file");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::rewind(file_);
    }
    ~TempReport() { std::fclose(file_); }
    TempReport(const TempReport&) = delete;
    TempReport& operator=(const TempReport&) = delete;
    std::FILE* get() const { return file_; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace vod::testing_support
