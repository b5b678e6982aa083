#include "context/hierarchy_file.hpp"

namespace vod {

FileStatus HierarchyFile::read_next(HierarchyRecord& record) {
    std::array<std::uint8_t, HierarchyRecord::size> bytes{};
    const FileStatus status = stream_.read(bytes);
    if (status == FileStatus::ok) record = HierarchyRecord::unpack(bytes);
    return status;
}

FileStatus HierarchyFile::any_live_node(HierarchyRecord& record, bool& any) {
    any = false;
    FileStatus status = stream_.seek(0, SeekFrom::start);
    while (status == FileStatus::ok) {
        status = read_next(record);
        if (status == FileStatus::ok && record.live()) {
            any = true;
            return FileStatus::ok;
        }
    }
    return status == FileStatus::end_of_file ? FileStatus::ok : status;
}

void show_hierarchy_file_fault(ScreenLayer& screen, const CallerBuffer& buffer, FileStatus status) {
    file_fault_dialog(screen, buffer, FileKind::hierarchy, status);
}

FileStatus read_hierarchy_record(Designer& designer, HierarchyRecord& record,
                                 const BlockPtr& buffer) {
    if (!designer.hierarchy_stream.is_open()) return FileStatus::not_open;
    const FileStatus status = HierarchyFile(designer.hierarchy_stream).read_next(record);
    show_hierarchy_file_fault(designer.screen, caller(buffer), status);
    return status;
}

bool any_live_node(Designer& designer, const BlockPtr& buffer) {
    if (!designer.hierarchy_stream.is_open()) return false;
    bool any = false;
    const FileStatus status =
        HierarchyFile(designer.hierarchy_stream).any_live_node(designer.calling_item_record, any);
    show_hierarchy_file_fault(designer.screen, caller(buffer), status);
    return any;
}

}  // namespace vod
