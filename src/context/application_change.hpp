#pragma once
// The files of an application that change together (its item file, its
// hierarchy file and their .bak copies), and the settling of a change a
// killed run left half made (os/file_set_change.hpp). Every program that
// opens an application settles it first: the designer, the player, the
// generator and kvtool, so that from then on the pair is the old pair or the
// new one and no temporary of a killed run is left.

#include <string>
#include <vector>

#include "os/file_set_change.hpp"

namespace vod {

// The intent record of the application ID: "ID.kv-change".
[[nodiscard]] std::string application_change_record(const std::string& id);

// The names a change of the application's files may touch: ID.kvv, ID.kvh,
// ID.kvv.bak and ID.kvh.bak.
[[nodiscard]] std::vector<std::string> application_change_targets(const std::string& id);

// Settles the application ID in `folder` ("" for the current folder, else
// ending in "/").
[[nodiscard]] SettleResult settle_application(const std::string& folder, const std::string& id);

}  // namespace vod
