#pragma once
// The hierarchy tree as one HTML page: the same lines as the text tree,
// nested lists for the levels, and beside each viewable item the picture as
// the viewer shows it (a report as a blank screen), with the hotspots of its
// called items drawn on it and numbered by their positions. A picture the
// lookup finds outside is named on the page as outside, not embedded.

#include <functional>
#include <optional>
#include <string>

#include "toolkit/pictures/shown_picture.hpp"
#include "toolkit/tree/tree_model.hpp"

namespace vod::toolkit {

// The picture an item path names, or none when it is no picture or cannot
// be read; `outside` when it is a file a published page would not carry
// either (publish/packed_place.hpp: out of the application's and the drive
// folders, a symbolic link, a hard link with a name elsewhere), so that it
// was not read, with `why` in words, a fixed text put on the page as it is
// ("lies outside the application's folder" when none is given).
struct FoundPicture {
    std::optional<ShownPicture> picture;
    bool outside = false;
    std::string why;
};
using PictureLookup = std::function<FoundPicture(const std::string& item_path)>;

std::string tree_html(const HierarchyTree& tree, const std::string& id,
                      const PictureLookup& pictures);

}  // namespace vod::toolkit
