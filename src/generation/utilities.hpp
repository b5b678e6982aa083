#pragma once
// " Utilities Menu " and hierarchy printing through the two print programs.

#include "context/designer.hpp"

namespace vod {

void utilities_menu(Designer& designer);
void print_hierarchy_information(Designer& designer);

}  // namespace vod
