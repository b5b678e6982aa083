#pragma once
// Where "Print Hierarchy Info." leaves the listing of an application's
// hierarchy: the print program dumplist writes it into the application's
// folder under this name (and hands it to the printer where there is one);
// the designer names it to the user when there is no printer.

#include <string>

namespace vod {

[[nodiscard]] inline std::string listing_text_name(const std::string& id) {
    return id + "-hierarchy.txt";
}

}  // namespace vod
