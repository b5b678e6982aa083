#include "os/file_identity.hpp"

#include <filesystem>
#include <system_error>

namespace vod {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int link_hops = 40;

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The path as far as the system lets it be resolved: a folder that cannot
// be looked into leaves the rest of the path as written.
fs::path resolved(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) return fs::path(path).lexically_normal();
    if (fs::path canonical = fs::weakly_canonical(p, ec); !ec) p = std::move(canonical);
    for (int hop = 0; hop < link_hops; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        fs::path next = target.is_absolute() ? target : p.parent_path() / target;
        if (fs::path canonical = fs::weakly_canonical(next, ec); !ec) next = std::move(canonical);
        p = std::move(next);
    }
    return p.lexically_normal();
}

bool same_folder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    return a == b;
}

}  // namespace

std::string resolved_path(const std::string& path) {
    return resolved(path).string();
}

bool same_file_or_name(const std::string& a, const std::string& b) {
    const fs::path ra = resolved(a);
    const fs::path rb = resolved(b);
    std::error_code ec;
    if (fs::equivalent(ra, rb, ec) && !ec) return true;
    return upper(ra.filename().string()) == upper(rb.filename().string()) &&
           same_folder(ra.parent_path(), rb.parent_path());
}

}  // namespace vod
