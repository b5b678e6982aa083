#include "toolkit/publish/publish.hpp"

#include <array>
#include <filesystem>
#include <set>
#include <system_error>

#include "context/item_record.hpp"
#include "formats/item_path.hpp"
#include "os/environment.hpp"
#include "os/process.hpp"
#include "os/whole_file.hpp"
#include "toolkit/check/check.hpp"
#include "toolkit/check/palette_notes.hpp"
#include "toolkit/publish/publish_page.hpp"

namespace vod::toolkit {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 2> player_files{"vod-player.js", "vod-player-wasm.js"};

// Whether `path` (canonical) lies in `folder` (canonical), and where.
std::optional<std::string> inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return relative.generic_string();
}

std::string read_failure(ReadStatus status) {
    return status == ReadStatus::missing ? "no such file" : read_status_text(status);
}

class Packer {
public:
    Packer(fs::path folder, std::ostream& err) : folder_(std::move(folder)), err_(err) {}

    void add(const std::string& shown_path, const std::vector<std::uint8_t>& bytes) {
        const auto at = page_path(shown_path);
        if (at) files_.push_back(PackedFile{*at, bytes});
    }

    // An item's path, as the player resolves it in the application's folder.
    void add_item_path(const std::string& item_path, std::size_t item) {
        if (item_path.empty()) return;
        const fs::path local = resolve_item_path(item_path, folder_.string());
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(local, ec))) {
            note(item_path, item, "a symbolic link, not packed");
            return;
        }
        const auto at = page_path(local.string(), item_path);
        if (!at || !packed_.insert(*at).second) return;
        const WholeFile file = read_whole_file(local.string());
        if (file.status != ReadStatus::read) {
            note(item_path, item, read_failure(file.status));
            return;
        }
        files_.push_back(PackedFile{*at, file.bytes});
    }

    const std::vector<PackedFile>& files() const { return files_; }

private:
    void note(const std::string& item_path, std::size_t item, const std::string& what) {
        err_ << "kvtool publish: item " << item << ", " << item_path << ": " << what << "\n";
    }

    // Where a file goes in the page: under /application when it lies in the
    // application's folder, under /drives/X when in the folder of drive X.
    std::optional<std::string> page_path(const std::string& file,
                                         const std::string& item_path = {}) {
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(file, ec);
        if (ec) return std::nullopt;
        if (const auto at = inside(real, fs::weakly_canonical(folder_, ec)))
            return "/application/" + *at;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const auto root = get_environment(std::string("VOD_DRIVE_") + letter);
            if (!root || root->empty()) continue;
            const fs::path base = fs::path(*root).is_absolute() ? fs::path(*root) : folder_ / *root;
            if (const auto at = inside(real, fs::weakly_canonical(base, ec)))
                return std::string("/drives/") + letter + "/" + *at;
        }
        if (!item_path.empty())
            err_ << "kvtool publish: " << item_path << ": " << file
                 << " lies outside the application's folder and its drives: not packed\n";
        return std::nullopt;
    }

    fs::path folder_;
    std::ostream& err_;
    std::vector<PackedFile> files_;
    std::set<std::string> packed_;
};

bool write_text(const fs::path& path, const std::string& text, std::ostream& err) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const WriteStatus status = write_whole_file(path.string(), bytes);
    if (status == WriteStatus::written) return true;
    err << "kvtool: " << path.string() << ": " << write_status_text(status) << "\n";
    return false;
}

}  // namespace

std::vector<PackedFile> pack_application(const ApplicationName& name, const ApplicationFiles& files,
                                         std::ostream& err) {
    const fs::path folder = name.folder.empty() ? fs::path(".") : fs::path(name.folder);
    Packer packer(folder, err);
    if (files.items.status == ReadStatus::read) packer.add(files.items.path, files.items.bytes);
    packer.add(files.hierarchy.path, files.hierarchy.bytes);
    const std::vector<std::uint8_t>& items = files.items.bytes;
    for (std::size_t n = 1; n * ItemRecord::size <= items.size(); ++n) {
        std::array<std::uint8_t, ItemRecord::size> bytes{};
        std::copy_n(items.begin() + static_cast<std::ptrdiff_t>((n - 1) * ItemRecord::size),
                    ItemRecord::size, bytes.begin());
        const ItemRecord item = ItemRecord::unpack(bytes);
        if (!item.live()) continue;
        packer.add_item_path(item.item_path, n);
        packer.add_item_path(item.icon_path, n);
    }
    return packer.files();
}

std::string web_player_folder(std::string& error) {
    const fs::path own = fs::path(own_executable_path("kvtool")).parent_path();
    // Beside kvtool in a build, in the library folder of an installed copy.
    for (const fs::path& place : {own, own / VOD_MODULE_FROM_BIN}) {
        bool all = true;
        std::error_code ec;
        for (const char* file : player_files) all = all && fs::is_regular_file(place / file, ec);
        if (all) return place.lexically_normal().string();
    }
    error =
        "the player for the browser (vod-player.js) is not installed next to kvtool; "
        "get it with scripts/install-deps.sh web and build again, or install the vod package";
    return {};
}

SiteWrite publish_application(const ApplicationName& name, const std::string& site, bool force,
                              std::ostream& err) {
    std::string error;
    const std::string player = web_player_folder(error);
    if (player.empty()) {
        err << "kvtool: " << error << "\n";
        return SiteWrite::not_written;
    }
    const ApplicationFiles files = read_application_files(name);
    if (!readable_with_hierarchy(files, err)) return SiteWrite::not_written;

    std::error_code ec;
    const fs::file_status at = fs::symlink_status(site, ec);
    if (fs::is_symlink(at)) {
        err << "kvtool: " << site << ": a symbolic link, not written through\n";
        return SiteWrite::not_written;
    }
    if (fs::exists(at)) {
        if (!force) {
            err << "kvtool: " << site << ": exists already (--force writes over it)\n";
            return SiteWrite::not_written;
        }
        if (!fs::is_directory(at)) {
            err << "kvtool: " << site << ": not a folder\n";
            return SiteWrite::not_written;
        }
    } else if (!fs::create_directory(site, ec) || ec) {
        err << "kvtool: " << site << ": cannot be made: " << ec.message() << "\n";
        return SiteWrite::not_written;
    }

    // The damage the check finds, as `kvtool check` lists it.
    const CheckReport report = check_application(files.items.bytes, files.hierarchy.bytes);
    list_damage(files, report, err);

    const std::vector<PackedFile> packed = pack_application(name, files, err);
    const fs::path out(site);
    bool written = write_text(out / "index.html", page_html(name.id), err);
    for (const PageFile& file : page_files())
        written = written && write_text(out / file.name, std::string(file.text), err);
    written =
        written && write_text(out / "application.js", application_script(name.id, packed), err);
    for (const char* file : player_files) {
        if (!written) break;
        const WholeFile copy = read_whole_file((fs::path(player) / file).string());
        if (copy.status != ReadStatus::read) {
            err << "kvtool: " << player << "/" << file << ": " << read_failure(copy.status) << "\n";
            return SiteWrite::not_written;
        }
        written = write_whole_file((out / file).string(), copy.bytes) == WriteStatus::written;
        if (!written) err << "kvtool: " << (out / file).string() << ": cannot be written\n";
    }
    return written ? SiteWrite::written : SiteWrite::not_written;
}

}  // namespace vod::toolkit
