/*
 * Decides whether a file may go in a page, and under which path, by comparing its canonical place
 * with a list of canonical root folders. The constructor builds that list once, from the folder
 * and the VOD_DRIVE_ variables, and place_of tests a file against it in order. For a file with
 * several hard links, place_of asks names_inside, which walks the roots on first need and keeps
 * its counts in linked_, so later changes on the disk do not show in them.
 */
#include "toolkit/publish/packed_place.hpp"

#include <sys/stat.h>

#include <system_error>

#include "os/environment.hpp"

namespace vod::toolkit {
namespace {

namespace fs = std::filesystem;

// Where `path` (canonical) lies in `folder` (canonical), if it does.
std::optional<std::string> inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    // Whole path components are compared: from /a/b, the path /a/bc/x gives ../bc/x and is
    // refused, while a file named ..x in the folder passes.
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return relative.generic_string();
}

}  // namespace

const char* place_refusal_text(PlaceVerdict verdict) {
    switch (verdict) {
        case PlaceVerdict::inside:
            return "inside the application's folder";
        case PlaceVerdict::missing:
            return "no such file";
        case PlaceVerdict::symbolic_link:
            return "a symbolic link, not packed";
        case PlaceVerdict::outside:
            return "lies outside the application's folder and its drives: not packed";
        case PlaceVerdict::other_names:
            return "has other names (hard links) outside the application's folder and its "
                   "drives: not packed";
    }
    return "";
}

PackedPlaces::PackedPlaces(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    // The application's folder goes in first, so a file that also lies under a drive gets its
    // /application/ path. A folder that cannot be resolved is left out of the roots.
    if (const fs::path real = fs::canonical(folder_, ec); !ec)
        roots_.emplace_back("/application/", real);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const auto root = get_environment(std::string("VOD_DRIVE_") + letter);
        if (!root) continue;
        // A relative drive folder lies in the application's folder.
        const fs::path base = folder_ / (root->empty() ? "." : *root);
        if (const fs::path real = fs::canonical(base, ec); !ec)
            roots_.emplace_back(std::string("/drives/") + letter + "/", real);
    }
}

FilePlace PackedPlaces::place_of(const std::string& file) {
    FilePlace place;
    const fs::path local(file);
    struct stat st {};
    // lstat sees the name itself; this has to be asked of the given path, as canonical follows a
    // link and hides it.
    if (::lstat(local.c_str(), &st) != 0) return place;
    if (S_ISLNK(st.st_mode)) {
        place.verdict = PlaceVerdict::symbolic_link;
        return place;
    }
    std::error_code ec;
    const fs::path real = fs::canonical(local, ec);
    if (ec) return place;
    place.real = real.string();
    place.verdict = PlaceVerdict::outside;
    for (const auto& [prefix, root] : roots_) {
        if (const auto at = inside(real, root)) {
            place.page_path = prefix + *at;
            place.verdict = PlaceVerdict::inside;
            break;
        }
    }
    // The link count is tested for regular files alone, since folders commonly have more than one
    // link without having other names.
    if (place.verdict == PlaceVerdict::inside && S_ISREG(st.st_mode) && st.st_nlink > 1 &&
        names_inside({st.st_dev, st.st_ino}) < st.st_nlink) {
        place.verdict = PlaceVerdict::other_names;
        place.page_path.clear();
    }
    return place;
}

std::size_t PackedPlaces::names_inside(const std::pair<std::uintmax_t, std::uintmax_t>& identity) {
    // Every name of every multiply-linked file in the folders, counted
    // once; a folder reached twice (a drive inside the application's
    // folder) is walked once.
    if (!linked_) {
        linked_.emplace();
        // Folders are known by device and inode, whatever path leads to them. Without this, a file
        // with one name inside and one outside could be counted twice, reach its link count of 2
        // and be taken.
        std::map<std::pair<std::uintmax_t, std::uintmax_t>, bool> walked;
        for (const auto& [prefix, root] : roots_) {
            struct stat top {};
            if (::stat(root.c_str(), &top) != 0 ||
                !walked
                     .emplace(std::pair<std::uintmax_t, std::uintmax_t>{top.st_dev, top.st_ino},
                              true)
                     .second)
                continue;
            std::error_code ec;
            // The iterator does not enter linked folders by default. A folder it cannot read, or
            // an error that ends the walk, leaves counts too low, which leads place_of to refuse.
            for (fs::recursive_directory_iterator
                     it(root, fs::directory_options::skip_permission_denied, ec),
                 end;
                 !ec && it != end; it.increment(ec)) {
                struct stat st {};
                if (::lstat(it->path().c_str(), &st) != 0) continue;
                if (S_ISDIR(st.st_mode) &&
                    !walked
                         .emplace(std::pair<std::uintmax_t, std::uintmax_t>{st.st_dev, st.st_ino},
                                  true)
                         .second) {
                    // This happens when a root walked earlier lies inside the present one: its
                    // names are already counted.
                    it.disable_recursion_pending();
                    continue;
                }
                if (S_ISREG(st.st_mode) && st.st_nlink > 1) ++(*linked_)[{st.st_dev, st.st_ino}];
            }
        }
    }
    const auto at = linked_->find(identity);
    return at == linked_->end() ? 0 : at->second;
}

}  // namespace vod::toolkit
