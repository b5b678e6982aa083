/*
 * Pairs streams with their names by reference, so closing works on the Designer's own streams.
 */
#include "context/designer.hpp"

namespace vod {

std::array<Designer::ApplicationFile, 3> Designer::application_files() {
    return {{{item_stream, item_file_name},
             {hierarchy_stream, hierarchy_file_name},
             {application_stream, application_file_name}}};
}

int Designer::close_application_streams() {
    int closed = 0;
    // A close that gives no value is not counted, and the loop goes on.
    for (const ApplicationFile& file : application_files())
        if (file.stream.close().has_value()) ++closed;
    return closed;
}

}  // namespace vod
