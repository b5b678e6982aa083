#pragma once
// The files of an application that change together (its item file, its
// hierarchy file and their .bak copies), the settling of a change a killed
// run left half made (os/file_set_change.hpp), and the reading of the pair
// as one version. Only a holder of the application's writer lock settles
// (the designer from "Continue", kvtool's writing commands); every other
// program reads through a leftover change (os/file_set_reading.hpp) and
// writes nothing.

#include <string>
#include <vector>

#include "os/file_set_change.hpp"
#include "os/file_set_reading.hpp"

namespace vod {

// The intent record of the application ID: "ID.kv-change".
[[nodiscard]] std::string application_change_record(const std::string& id);

// The names a change of the application's files may touch: ID.kvv, ID.kvh,
// ID.kvv.bak and ID.kvh.bak may be replaced, only the .bak copies removed.
[[nodiscard]] FileSetTargets application_change_targets(const std::string& id);

// Settles the application ID in `folder` ("" for the current folder, else
// ending in "/"). The caller holds the application's writer lock.
[[nodiscard]] SettleResult settle_application(const std::string& folder, const std::string& id);

// The item file and the hierarchy file of ID in `folder` (found whatever
// the case of their names' letters), read as one version without the lock.
struct [[nodiscard]] ApplicationPair {
    std::string items_path;  // as found, or as it would be named
    std::string hierarchy_path;
    WholeFile items;
    WholeFile hierarchy;
    LeftChange change = LeftChange::none;
};
ApplicationPair read_application_pair(const std::string& folder, const std::string& id);

}  // namespace vod
