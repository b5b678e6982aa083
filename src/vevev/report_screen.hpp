#pragma once
// The generator's report in the designer's display: a framed window titled
// " Generate Application " with the report's lines, and "Continue" on the
// bar row. The Escape key, Enter and the button all go on.

#include <string>
#include <vector>

#include "driver/driver.hpp"

namespace vod {

void show_generation_report(Driver& driver, const std::vector<std::string>& lines);

}  // namespace vod
