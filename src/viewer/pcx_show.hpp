#pragma once
// Putting a .PCX picture on the screen: the loader (formats/pcx_loader.hpp)
// keeps what the screen shows of it, the ragged right edge is merged with
// the screen under it, and the driver puts the image.

#include <string>
#include <string_view>

#include "formats/pcx_loader.hpp"
#include "screen/screen_layer.hpp"

namespace vod {

// Loads what the screen shows of the picture and puts it with its top-left
// corner at pixel (x, y): right-edge masking, the header's palette when
// `apply_palette`, put image, and the picture named `name` for those who
// cannot see the screen. Returns shown, cannot_read or no_memory; the
// driver's image buffer is left naming nothing.
PcxResult show_pcx_picture(ScreenLayer& screen, PcxSource& source, int x_px, int y_px,
                           bool apply_palette, std::string_view name = {});

// `show PCX file`: opens the item path (".pcx" added when it has no
// extension; found as resolve_item_path finds it) and shows it. The palette
// applies only when the path as given ends in ".pcx" in lower case. Returns
// one of the result codes. The picture is named `spoken_name`, or by the
// path without one.
PcxResult show_pcx_file(ScreenLayer& screen, const std::string& path, int x_px, int y_px,
                        std::string_view spoken_name = {});

}  // namespace vod
