#include "toolkit/publish/publish.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "context/item_record.hpp"
#include "formats/item_path.hpp"
#include "os/folder_replacement.hpp"
#include "os/memory.hpp"
#include "os/process.hpp"
#include "os/system_calls.hpp"
#include "os/whole_file.hpp"
#include "toolkit/check/check.hpp"
#include "toolkit/check/named_files.hpp"
#include "toolkit/check/palette_notes.hpp"
#include "toolkit/pictures/shown_picture.hpp"
#include "toolkit/publish/packed_place.hpp"
#include "toolkit/publish/picture_reach.hpp"
#include "toolkit/publish/publish_page.hpp"
#include "toolkit/tree/tree_model.hpp"

namespace vod::toolkit {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 2> player_files{"vod-player.js", "vod-player-wasm.js"};

std::string read_failure(ReadStatus status) {
    return status == ReadStatus::missing ? "no such file" : read_status_text(status);
}

// How the player opens a packed file: a picture item is read only as far as
// the screen shows it; a report and an icon are read whole.
enum class FileUse { picture, report, icon };

// A size in bytes as a note gives it.
std::string shown_size(std::size_t bytes) {
    return std::to_string(bytes) + " bytes (" + std::to_string(bytes >> 20) + " MiB)";
}

class Packer {
public:
    // `for_page`: what the player would not show is left out, and what it
    // reads only in part is cut, with a word; otherwise every file is taken
    // whole, as the application is made of it.
    Packer(fs::path folder, std::ostream& err, bool for_page)
        : folder_(std::move(folder)), places_(folder_), err_(err), for_page_(for_page) {}

    // One of the application's pair, under its own name in the folder, as
    // the player opens it: a link to it is the author's way to keep the
    // pair elsewhere, written through, and read through here.
    void add_pair_file(const std::string& bare_name, const std::vector<std::uint8_t>& bytes) {
        files_.push_back(PackedFile{"/application/" + bare_name, bytes, true});
        uses_.push_back(Use{});
        packed_.insert(files_.back().path);
    }

    // A path an item or node names, as the player resolves it in the
    // application's folder. `who` is "item N" or "node N", for messages.
    void add_item_path(const std::string& item_path, const std::string& who, FileUse use) {
        if (item_path.empty()) return;
        const FilePlace place = locate(item_path);
        if (place.verdict != PlaceVerdict::inside) {
            if (told_.insert(item_path).second) note(item_path, who, place);
            return;
        }
        if (const auto at = index_.find(place.page_path); at != index_.end()) {
            if (use != FileUse::picture) uses_[at->second].whole = true;
            if (use == FileUse::icon && for_page_)
                (void)refuse_icon(files_[at->second].bytes, item_path, who, "not drawn");
            return;
        }
        if (!read_.insert(place.page_path).second) return;
        WholeFile file = read_whole_file(place.real);
        if (file.status != ReadStatus::read) {
            err_ << "kvtool publish: " << who << ", " << printable(item_path) << ": "
                 << read_failure(file.status) << "\n";
            return;
        }
        // An icon the player has no memory for is never drawn: the page
        // does without it as the player does, unless an item shows it.
        if (use == FileUse::icon && for_page_ &&
            refuse_icon(file.bytes, item_path, who, "not drawn, not packed")) {
            read_.erase(place.page_path);
            return;
        }
        index_.emplace(place.page_path, files_.size());
        packed_.insert(place.page_path);
        files_.push_back(PackedFile{place.page_path, std::move(file.bytes), false});
        uses_.push_back(Use{who, item_path, use != FileUse::picture});
    }

    // Every picture the player reads only in part is cut where it stops
    // reading; a file still large is told, carried whole.
    void trim() {
        if (!for_page_) return;
        for (std::size_t n = 0; n < uses_.size(); ++n) {
            if (files_[n].at_start) continue;
            std::vector<std::uint8_t>& bytes = files_[n].bytes;
            const Use& use = uses_[n];
            if (!use.whole) bytes.resize(picture_bytes_read(bytes));
            if (bytes.size() <= large_page_file) continue;
            err_ << "kvtool publish: " << use.who << ", " << printable(use.item_path) << ": "
                 << shown_size(bytes.size()) << ", more than "
                 << std::to_string(large_page_file >> 20) << " MiB: the page carries "
                 << (use.whole ? "it whole" : "all the player reads of it") << "\n";
        }
    }

    // Where the page has the file `item_path` names, if it packs it.
    std::optional<std::string> page_path(const std::string& item_path) {
        if (item_path.empty()) return std::nullopt;
        const FilePlace place = locate(item_path);
        if (place.verdict != PlaceVerdict::inside || !packed_.contains(place.page_path))
            return std::nullopt;
        return place.page_path;
    }

    std::vector<PackedFile>& files() { return files_; }

private:
    FilePlace locate(const std::string& item_path) {
        if (const auto at = located_.find(item_path); at != located_.end()) return at->second;
        return located_[item_path] =
                   places_.place_of(resolve_item_path(item_path, folder_.string()));
    }

    struct Use {
        std::string who;
        std::string item_path;
        bool whole = false;  // read whole by the player (a report, an icon)
    };

    // True, once told, when the player's icon loader has no memory for it.
    [[nodiscard]] bool refuse_icon(std::span<const std::uint8_t> bytes,
                                   const std::string& item_path, const std::string& who,
                                   const char* outcome) {
        const auto work = icon_beyond_memory(bytes);
        if (!work) return false;
        if (icon_told_.insert(item_path).second)
            err_ << "kvtool publish: " << who << ", " << printable(item_path)
                 << ": the player has no memory for this icon (it takes a block of "
                 << std::to_string(*work) << " bytes, more than " << max_block_size
                 << "): " << outcome << "\n";
        return true;
    }

    void note(const std::string& item_path, const std::string& who, const FilePlace& place) {
        err_ << "kvtool publish: " << who << ", " << printable(item_path) << ": ";
        if (place.verdict == PlaceVerdict::outside) err_ << printable(place.real) << " ";
        err_ << place_refusal_text(place.verdict) << "\n";
    }

    fs::path folder_;
    PackedPlaces places_;
    std::ostream& err_;
    bool for_page_ = true;
    std::vector<PackedFile> files_;
    std::set<std::string> packed_;
    std::set<std::string> told_;
    std::set<std::string> icon_told_;
    std::set<std::string> read_;
    std::vector<Use> uses_;  // one a file of files_, until they are sorted
    std::map<std::string, std::size_t> index_;
    std::map<std::string, FilePlace> located_;
};

// The files the player opens for a node: its button's icon, then what it
// shows.
std::vector<std::string> node_paths(const TreeNode& node) {
    std::vector<std::string> paths;
    if (!node.icon_path.empty()) paths.push_back(picture_file_name(node.icon_path));
    if (node.kind == NodeKind::viewable_item && node.item == ItemState::present &&
        !node.item_path.empty())
        paths.push_back(node.item_path);
    return paths;
}

// The hierarchy level by level from the Main Screen: the order in which a
// user comes to the files, and so the order they are fetched ahead in.
std::vector<std::string> paths_by_level(const HierarchyTree& tree) {
    std::vector<std::string> paths;
    std::deque<const std::vector<TreeNode>*> levels{&tree.called};
    while (!levels.empty()) {
        const std::vector<TreeNode>& level = *levels.front();
        levels.pop_front();
        for (const TreeNode& node : level)
            for (const std::string& path : node_paths(node)) paths.push_back(path);
        for (const TreeNode& node : level)
            if (!node.called.empty()) levels.push_back(&node.called);
    }
    return paths;
}

[[nodiscard]] bool write_file(const std::string& path, std::string_view text, std::ostream& err) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    const WriteStatus status = write_whole_file(path, std::span(data, text.size()));
    if (status == WriteStatus::written) return true;
    err << "kvtool: " << printable(path) << ": " << write_status_text(status) << "\n";
    return false;
}

// The application's first icon as a PNG, for the page's favicon: that of
// the first button of the Main Screen that has one the page carries.
std::optional<std::vector<std::uint8_t>> first_icon_png(const HierarchyTree& tree, Packer& packer) {
    for (const TreeNode& node : tree.called) {
        if (node.icon_path.empty()) continue;
        const auto at = packer.page_path(picture_file_name(node.icon_path));
        if (!at) continue;
        for (const PackedFile& file : packer.files()) {
            if (file.path != *at) continue;
            // An icon is shown in the palette in force, never its own.
            const auto picture = decode_shown_picture(file.bytes, false);
            if (!picture) break;
            std::vector<std::uint8_t> png =
                encode_png(picture_rgb(*picture), picture->width, picture->height);
            if (!png.empty()) return png;
            break;
        }
    }
    return std::nullopt;
}

struct Packed {
    std::vector<PackedFile> files;
    std::optional<std::vector<std::uint8_t>> icon;
};

Packed pack(const ApplicationName& name, const ApplicationFiles& files, std::ostream& err,
            bool for_page) {
    const fs::path folder = name.folder.empty() ? fs::path(".") : fs::path(name.folder);
    Packer packer(folder, err, for_page);
    if (files.items.status == ReadStatus::read)
        packer.add_pair_file(bare_name(name, files.items.path), files.items.bytes);
    packer.add_pair_file(bare_name(name, files.hierarchy.path), files.hierarchy.bytes);
    const std::vector<std::uint8_t>& items = files.items.bytes;
    for (std::size_t n = 1; n * ItemRecord::size <= items.size(); ++n) {
        std::array<std::uint8_t, ItemRecord::size> bytes{};
        std::copy_n(items.begin() + static_cast<std::ptrdiff_t>((n - 1) * ItemRecord::size),
                    ItemRecord::size, bytes.begin());
        const ItemRecord item = ItemRecord::unpack(bytes);
        if (!item.live()) continue;
        const std::string who = "item " + std::to_string(n);
        packer.add_item_path(item.item_path, who,
                             is_picture_path(item.item_path) ? FileUse::picture : FileUse::report);
        if (!item.icon_path.empty())
            packer.add_item_path(picture_file_name(item.icon_path), who, FileUse::icon);
    }
    // The icons of the menus' and programs' buttons, which no item names.
    const HierarchyTree tree = build_tree(files.items.bytes, files.hierarchy.bytes);
    std::deque<const std::vector<TreeNode>*> levels{&tree.called};
    while (!levels.empty()) {
        for (const TreeNode& node : *levels.front()) {
            if (!node.icon_path.empty())
                packer.add_item_path(picture_file_name(node.icon_path),
                                     "node " + std::to_string(node.record), FileUse::icon);
            if (!node.called.empty()) levels.push_back(&node.called);
        }
        levels.pop_front();
    }

    packer.trim();

    // The later files in the order a user comes to them; what no node
    // reaches goes last.
    std::map<std::string, std::size_t> rank;
    for (const std::string& path : paths_by_level(tree))
        if (const auto at = packer.page_path(path)) rank.emplace(*at, rank.size());
    std::vector<PackedFile>& packed = packer.files();
    std::stable_sort(packed.begin(), packed.end(), [&](const PackedFile& a, const PackedFile& b) {
        const auto place = [&](const PackedFile& f) -> std::size_t {
            if (f.at_start) return 0;
            const auto at = rank.find(f.path);
            return at == rank.end() ? rank.size() + 1 : at->second + 1;
        };
        return place(a) < place(b);
    });
    Packed result;
    result.icon = first_icon_png(tree, packer);
    result.files = std::move(packed);
    return result;
}

}  // namespace

std::vector<PackedFile> pack_application(const ApplicationName& name, const ApplicationFiles& files,
                                         std::ostream& err) {
    return pack(name, files, err, false).files;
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

SiteWrite publish_application(const ApplicationName& name, const std::string& site,
                              const PublishOptions& options, std::ostream& err) {
    std::string error;
    const std::string player = web_player_folder(error);
    if (player.empty()) {
        err << "kvtool: " << error << "\n";
        return SiteWrite::not_written;
    }
    const ApplicationFiles files = read_application_files(name);
    if (!readable_with_hierarchy(files, err)) return SiteWrite::not_written;

    const std::string shown_site = printable(site);
    std::error_code ec;
    const fs::file_status at = fs::symlink_status(site, ec);
    if (fs::is_symlink(at)) {
        err << "kvtool: " << shown_site << ": a symbolic link, not written through\n";
        return SiteWrite::not_written;
    }
    if (fs::exists(at)) {
        if (!options.force) {
            err << "kvtool: " << shown_site << ": exists already (--force writes over it)\n";
            return SiteWrite::not_written;
        }
        if (!fs::is_directory(at)) {
            err << "kvtool: " << shown_site << ": not a folder\n";
            return SiteWrite::not_written;
        }
    }

    // The damage the check finds, as `kvtool check` lists it.
    const CheckReport report =
        check_with_named_files(name.folder, files.items.bytes, files.hierarchy.bytes);
    list_damage(files, report, err);
    const Packed packed = pack(name, files, err, true);

    // The new site is made whole beside the old one and then takes its
    // place; until then the old one stands as it was.
    FolderReplacement next(site, StreamKind::other);
    if (!next.made()) {
        err << "kvtool: " << shown_site << ": no new folder can be made beside it\n";
        return SiteWrite::not_written;
    }
    const std::string out = next.folder();
    PageSettings settings{name.id, options.rows, options.lang, "vod-icon.png"};
    bool written = write_file(out + "index.html", page_html(settings), err);
    for (const PageFile& file : page_files())
        written = written && write_file(out + std::string(file.name), file.text, err);
    if (packed.icon)
        written = written &&
                  write_file(out + settings.icon,
                             std::string_view(reinterpret_cast<const char*>(packed.icon->data()),
                                              packed.icon->size()),
                             err);
    else
        written = written && write_file(out + settings.icon, designer_icon_png(), err);
    written = written &&
              write_file(out + "application.js", application_script(name.id, packed.files), err);
    if (written && !make_folder(out + "files", 0777, StreamKind::other)) {
        err << "kvtool: " << shown_site << "/files: cannot be made\n";
        written = false;
    }
    std::size_t later = 0;
    for (const PackedFile& file : packed.files) {
        if (!written) break;
        if (file.at_start) continue;
        written =
            write_file(out + later_file_name(later), later_file_script(later, file.bytes), err);
        ++later;
    }
    written = written && sync_folder(out + "files", StreamKind::other);
    for (const char* file : player_files) {
        if (!written) break;
        const WholeFile copy = read_whole_file((fs::path(player) / file).string());
        if (copy.status != ReadStatus::read) {
            err << "kvtool: " << player << "/" << file << ": " << read_failure(copy.status) << "\n";
            return SiteWrite::not_written;
        }
        written = write_whole_file(out + file, copy.bytes) == WriteStatus::written;
        if (!written) err << "kvtool: " << shown_site << "/" << file << ": cannot be written\n";
    }
    if (!written) return SiteWrite::not_written;
    switch (next.commit()) {
        case FolderReplaceStatus::replaced:
            return SiteWrite::written;
        case FolderReplaceStatus::cannot_replace:
            err << "kvtool: " << shown_site << ": cannot be replaced: left as it was\n";
            return SiteWrite::not_written;
        case FolderReplaceStatus::not_synced:
            err << "kvtool: " << shown_site << ": written, but not pushed to the disk\n";
            return SiteWrite::not_written;
    }
    return SiteWrite::not_written;
}

}  // namespace vod::toolkit
