/*
 * Derives the record and target names from the ID by suffix alone, so settling and reading hand
 * the file-set functions the same ones.
 */
#include "context/application_change.hpp"

#include "os/directory.hpp"

namespace vod {

std::string application_change_record(const std::string& id) {
    return id + ".kv-change";
}

FileSetTargets application_change_targets(const std::string& id) {
    return {{id + ".kvv", id + ".kvh", id + ".kvv.bak", id + ".kvh.bak"},
            {id + ".kvv.bak", id + ".kvh.bak"}};
}

SettleResult settle_application(const std::string& folder, const std::string& id) {
    return settle_file_set(folder, application_change_record(id), application_change_targets(id));
}

ApplicationPair read_application_pair(const std::string& folder, const std::string& id) {
    ApplicationPair pair;
    const std::string items = existing_name_or(folder + id + ".kvv");
    const std::string hierarchy = existing_name_or(folder + id + ".kvh");
    pair.items_path = items;
    pair.hierarchy_path = hierarchy;
    // The names go in without their folder: with "data/" and "data/AB.kvv" the cut leaves
    // "AB.kvv", so both paths must still begin with the folder.
    const std::string names[] = {items.substr(folder.size()), hierarchy.substr(folder.size())};
    FileSetReading reading =
        read_file_set(folder, application_change_record(id), names, application_change_targets(id));
    // The results are taken in the order of `names`: item file first, then hierarchy.
    pair.items = std::move(reading.files[0]);
    pair.hierarchy = std::move(reading.files[1]);
    pair.change = reading.change;
    return pair;
}

}  // namespace vod
