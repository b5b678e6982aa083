#include "context/designer.hpp"

namespace vod {

std::array<Designer::ApplicationFile, 3> Designer::application_files() {
    return {{{item_stream, item_file_name},
             {hierarchy_stream, hierarchy_file_name},
             {application_stream, application_file_name}}};
}

void Designer::set_list_position(int first_visible_slot, int cursor_row) {
    hierarchy.first_visible_slot = first_visible_slot;
    hierarchy.cursor_row = cursor_row;
    selected_slot = first_visible_slot + cursor_row;
}

int Designer::close_application_streams() {
    int closed = 0;
    for (const ApplicationFile& file : application_files())
        if (file.stream.close() == FileStatus::ok) ++closed;
    return closed;
}

}  // namespace vod
