#pragma once
// The software video BIOS's colours: 16 palette registers holding 6-bit EGA
// colour values (formats/ega_levels.hpp). A pixel's colour index picks a
// register; the register's value picks one of 64 colours.

#include "formats/ega_levels.hpp"

namespace vod {

using Palette = EgaPalette;

// The registers after a mode set: the adapter's default colours.
inline Palette default_palette() {
    return standard_ega_palette();
}

}  // namespace vod
