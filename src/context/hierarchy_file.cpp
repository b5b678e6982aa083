#include "context/hierarchy_file.hpp"

#include <cstdio>

#include "screen/dialogs.hpp"

namespace vod {

bool read_hierarchy_record(Designer& designer, HierarchyRecord& record, const BlockPtr& buffer) {
    std::array<std::uint8_t, HierarchyRecord::size> bytes{};
    std::FILE* f = designer.hierarchy_stream.get();
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    if (got < bytes.size()) {
        if (std::ferror(f)) read_error_dialog(designer.screen, caller(buffer), FileKind::hierarchy);
        return false;
    }
    record = HierarchyRecord::unpack(bytes);
    return true;
}

bool any_live_node(Designer& designer, const BlockPtr& buffer) {
    std::FILE* f = designer.hierarchy_stream.get();
    if (f == nullptr) return false;
    if (std::fseek(f, 0, SEEK_SET) != 0) {
        access_error_dialog(designer.screen, caller(buffer), FileKind::hierarchy);
        return false;
    }
    while (read_hierarchy_record(designer, designer.calling_item_record, buffer))
        if (designer.calling_item_record.live()) return true;
    return false;
}

}  // namespace vod
