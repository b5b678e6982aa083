#pragma once
// A fresh folder for one test, removed with everything in it when the test
// is done. By default it is also the current directory while it lives.

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace vod::testing_support {

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix = "vod-test", bool make_current = true)
        : old_(std::filesystem::current_path()), made_current_(make_current) {
        // Test programs run side by side: every folder gets a name of its own.
        std::random_device random;
        folder_ =
            std::filesystem::temp_directory_path() /
            (std::string(prefix) + "-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (made_current_) std::filesystem::current_path(folder_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (made_current_) std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(folder_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path old_;
    std::filesystem::path folder_;
    bool made_current_;
};

}  // namespace vod::testing_support
