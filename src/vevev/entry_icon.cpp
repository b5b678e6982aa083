#include "vevev/entry_icon.hpp"

#include <string>

#include "formats/item_path.hpp"
#include "kvtool/shown_picture.hpp"
#include "kvtool/tree_model.hpp"
#include "os/whole_file.hpp"

namespace vod {

std::optional<std::vector<std::uint8_t>> main_screen_icon_png(
    std::span<const std::uint8_t> items, std::span<const std::uint8_t> hierarchy) {
    const kvtool::HierarchyTree tree = kvtool::build_tree(items, hierarchy);
    for (const kvtool::TreeNode& node : tree.called) {
        if (node.icon_path.empty()) continue;
        if (node.kind == NodeKind::viewable_item && node.item != kvtool::ItemState::present)
            continue;
        // As the player finds an icon: ".pcx" when the path has no extension.
        std::string path = node.icon_path;
        if (item_extension(path).empty()) path += ".pcx";
        const WholeFile file = read_whole_file(resolve_item_path(path));
        if (file.status != ReadStatus::read) continue;
        // An icon is shown in the palette in force, never its own.
        const auto picture = kvtool::decode_shown_picture(file.bytes, false);
        if (!picture) continue;
        std::vector<std::uint8_t> png =
            kvtool::encode_png(kvtool::picture_rgb(*picture), picture->width, picture->height);
        if (!png.empty()) return png;
    }
    return std::nullopt;
}

}  // namespace vod
