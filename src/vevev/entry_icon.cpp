#include "vevev/entry_icon.hpp"

#include <string>

#include "formats/item_path.hpp"
#include "os/whole_file.hpp"
#include "toolkit/pictures/shown_picture.hpp"
#include "toolkit/tree/tree_model.hpp"

namespace vod {

std::optional<std::vector<std::uint8_t>> main_screen_icon_png(
    std::span<const std::uint8_t> items, std::span<const std::uint8_t> hierarchy) {
    const toolkit::HierarchyTree tree = toolkit::build_tree(items, hierarchy);
    for (const toolkit::TreeNode& node : tree.called) {
        if (node.icon_path.empty()) continue;
        if (node.kind == NodeKind::viewable_item && node.item != toolkit::ItemState::present)
            continue;
        // As the player finds an icon: ".pcx" when the path has no extension.
        std::string path = node.icon_path;
        if (item_extension(path).empty()) path += ".pcx";
        const WholeFile file = read_whole_file(resolve_item_path(path));
        if (file.status != ReadStatus::read) continue;
        // An icon is shown in the palette in force, never its own.
        const auto picture = toolkit::decode_shown_picture(file.bytes, false);
        if (!picture) continue;
        std::vector<std::uint8_t> png =
            toolkit::encode_png(toolkit::picture_rgb(*picture), picture->width, picture->height);
        if (!png.empty()) return png;
    }
    return std::nullopt;
}

}  // namespace vod
