/*
 * Derives the editor's list sizes from the text rows and columns.
 */
#include "hierarchy/editor_layout.hpp"

#include <algorithm>

namespace vod {

EditorLayout editor_layout(const Geometry& g) {
    EditorLayout l;
    l.R = g.R;
    l.C = g.C;
    l.half = g.R / 2;
    // With R = 25, H is 10 and W is 7; from R = 42 on, H stays 19.
    l.H = std::min(g.R / 2 - 2, 19);
    l.W = l.H - 3;
    return l;
}

}  // namespace vod
