/*
 * Derives the record name and the target names from the application's ID alone, so that settling
 * looks at the same files for every caller.
 */
#include "context/application_change.hpp"

namespace vod {

std::string application_change_record(const std::string& id) {
    return id + ".kv-change";
}

std::vector<std::string> application_change_targets(const std::string& id) {
    return {id + ".kvv", id + ".kvh", id + ".kvv.bak", id + ".kvh.bak"};
}

SettleResult settle_application(const std::string& folder, const std::string& id) {
    return settle_file_set(folder, application_change_record(id), application_change_targets(id));
}

}  // namespace vod
