// kvtool import on damaged pictures: the decoder refuses them or gives a
// picture, which (when small) is fitted, given its 16 colours, dithered and
// written as a .PCX that the picture loader reads back at its size.

#include <cstdint>
#include <cstdlib>

#include "formats/ega_colours.hpp"
#include "formats/pcx_writer.hpp"
#include "toolkit/pictures/dithering.hpp"
#include "toolkit/pictures/picture_fit.hpp"
#include "toolkit/pictures/shown_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace kv = vod::toolkit;
    const kv::DecodedPicture d = kv::decode_picture(std::span(data, size));
    if (d.status != kv::DecodeStatus::decoded) return 0;
    const vod::RgbPicture& p = d.picture;
    if (p.rgb.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3)
        std::abort();
    if (static_cast<long long>(p.width) * p.height > 64 * 64) return 0;
    const kv::PictureSize fit =
        kv::fitted_size({p.width, p.height}, *kv::screen_mode(25), {32, 32});
    const vod::RgbPicture scaled = kv::resize_picture(p, fit);
    const vod::EgaPalette palette = vod::choose_ega_palette(scaled);
    std::array<vod::Rgb, 16> colours{};
    for (std::size_t i = 0; i < 16; ++i) colours[i] = vod::ega_to_rgb(palette[i]);
    vod::PcxImage image;
    image.width = fit.width;
    image.height = fit.height;
    image.pixels = kv::dither_picture(scaled, colours, static_cast<kv::Dither>(size % 3));
    image.palette = vod::colour_map(palette);
    const auto shown = kv::decode_shown_picture(vod::encode_pcx(image), true);
    if (!shown || shown->width != fit.width || shown->height != fit.height ||
        shown->indices != image.pixels)
        std::abort();
    return 0;
}
