/*
 * Closes all three streams even when one fails, and counts the successes.
 */
#include "shell/designer.hpp"

namespace vod {

int Designer::close_application_streams() {
    int closed = 0;
    for (Stream* stream : {&item_stream, &hierarchy_stream, &application_stream})
        if (stream->close()) ++closed;
    return closed;
}

}  // namespace vod
