/*
 * Checks the conversion between 8-bit colours and six-bit EGA values, first at the level
 * boundaries and then there and back for all 64 values.
 */
#include "formats/ega_levels.hpp"

#include <gtest/gtest.h>

namespace vod {
namespace {

TEST(EgaLevels, ColourMapEntryToEgaValue) {
    struct Case {
        std::uint8_t r, g, b, ega;
    };
    // Each channel has four levels, changing at 64, 128 and 192. For 255, 82, 82 red gives 0x24,
    // green 0x10 and blue 0x08, together 0x3C.
    const Case cases[] = {
        {63, 0, 0, 0x00},  {64, 0, 0, 0x20},  {191, 0, 0, 0x04},   {192, 0, 0, 0x24},
        {0, 64, 0, 0x10},  {0, 191, 0, 0x02}, {0, 255, 0, 0x12},   {0, 0, 64, 0x08},
        {0, 0, 128, 0x01}, {0, 0, 192, 0x09}, {255, 82, 82, 0x3C}, {255, 255, 255, 0x3F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ega_value(c.r, c.g, c.b), c.ega)
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST(EgaLevels, EveryValueRoundTripsThroughItsColour) {
    for (int v = 0; v < 64; ++v) {
        const Rgb c = ega_to_rgb(static_cast<std::uint8_t>(v));
        EXPECT_EQ(ega_value(c.red, c.green, c.blue), v) << v;
    }
}

}  // namespace
}  // namespace vod
