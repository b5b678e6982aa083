#pragma once
// The main menu of the current application: opens its three files for the
// whole stay, learns whether they hold items and a hierarchy, and dispatches
// to the four work areas.

#include "context/designer.hpp"

namespace vod {

void main_menu(Designer& designer);

// The menu window's corners for the screen's geometry.
CellCorners main_menu_corners(const Geometry& g);

}  // namespace vod
