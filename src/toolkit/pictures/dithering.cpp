/*
 * An RGB picture is reduced to one palette index a pixel, row by row, and the loss between two
 * pictures can be measured. The three ways of dithering differ in what is added to a pixel before
 * nearest picks its colour: nothing, a threshold from a repeating tile, or the error carried over
 * from pixels done earlier. The picture must hold three bytes a pixel for its full width and
 * height. seen_rms_error is the comparison to use for dithered results, since it smooths both
 * pictures with box_average before comparing them.
 */
#include "toolkit/pictures/dithering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vod::toolkit {
namespace {

// Takes floats because the ordered offset can push a value below 0 or above 255; the squared
// distance works there too.
std::uint8_t nearest(float r, float g, float b, const std::array<Rgb, 16>& colours) {
    std::uint8_t best = 0;
    float best_d = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const float dr = r - colours[i].red, dg = g - colours[i].green, db = b - colours[i].blue;
        const float d = dr * dr + dg * dg + db * db;
        // Strictly less, so of two equally near colours the lower index wins.
        if (d < best_d) {
            best_d = d;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

// The values 0 to 63 each occur once, so over a whole tile the thresholds are evenly spread.
constexpr int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                             {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                             {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                             {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
// About the step between two EGA levels of a primary, 85, less a little.
constexpr float ordered_spread = 64.0f;

}  // namespace

// The match is exact, case included.
std::optional<Dither> parse_dither(std::string_view word) {
    if (word == "none") return Dither::none;
    if (word == "ordered") return Dither::ordered;
    if (word == "fs") return Dither::floyd_steinberg;
    return std::nullopt;
}

std::vector<std::uint8_t> dither_picture(const RgbPicture& p, const std::array<Rgb, 16>& colours,
                                         Dither dither) {
    const auto w = static_cast<std::size_t>(p.width);
    const auto h = static_cast<std::size_t>(p.height);
    std::vector<std::uint8_t> out(w * h, 0);
    if (dither != Dither::floyd_steinberg) {
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint8_t* px = &p.rgb[(y * w + x) * 3];
                // The added half centres the thresholds on zero, so a full tile makes the picture
                // neither lighter nor darker: cell 0 gives an offset of -31.5 and cell 63 gives
                // +31.5 once multiplied by the spread.
                const float t =
                    dither == Dither::ordered
                        ? (static_cast<float>(bayer[y % 8][x % 8]) + 0.5f) / 64.0f - 0.5f
                        : 0.0f;
                const float o = t * ordered_spread;
                out[y * w + x] = nearest(px[0] + o, px[1] + o, px[2] + o, colours);
            }
        return out;
    }
    // Two lines of errors, with a spare column at each end.
    std::vector<float> here((w + 2) * 3, 0.0f), next((w + 2) * 3, 0.0f);
    for (std::size_t y = 0; y < h; ++y) {
        const bool forward = y % 2 == 0;
        // After the swap this buffer still holds the errors of the line just finished, which must
        // not be counted again.
        std::fill(next.begin(), next.end(), 0.0f);
        for (std::size_t i = 0; i < w; ++i) {
            const std::size_t x = forward ? i : w - 1 - i;
            // The shift by one lets e - 1 at the left edge and e + 1 at the right edge fall into
            // the spare columns. Error put there is never read, so it is dropped at the borders.
            const std::size_t e = x + 1;  // index into the error lines
            const std::uint8_t* px = &p.rgb[(y * w + x) * 3];
            float v[3];
            // Clamping keeps carried error from piling up beyond what the palette can show. The
            // new error is measured from the clamped value, so the part cut off is not passed on.
            for (int k = 0; k < 3; ++k)
                v[k] = std::clamp(px[k] + here[e * 3 + static_cast<std::size_t>(k)], 0.0f, 255.0f);
            const std::uint8_t c = nearest(v[0], v[1], v[2], colours);
            out[y * w + x] = c;
            const float got[3] = {static_cast<float>(colours[c].red),
                                  static_cast<float>(colours[c].green),
                                  static_cast<float>(colours[c].blue)};
            // Ahead means the next pixel to be visited, which on odd lines is the one to the left;
            // the weights are mirrored with it.
            const std::size_t ahead = forward ? e + 1 : e - 1;
            const std::size_t behind = forward ? e - 1 : e + 1;
            for (int k = 0; k < 3; ++k) {
                const auto kk = static_cast<std::size_t>(k);
                // The shares add up to the whole error. A value of 100 shown as 85 leaves 15:
                // 6.5625 goes ahead, 2.8125 below behind, 4.6875 straight below and 0.9375 below
                // ahead.
                const float err = v[k] - got[k];
                here[ahead * 3 + kk] += err * 7.0f / 16.0f;
                next[behind * 3 + kk] += err * 3.0f / 16.0f;
                next[e * 3 + kk] += err * 5.0f / 16.0f;
                next[ahead * 3 + kk] += err * 1.0f / 16.0f;
            }
        }
        std::swap(here, next);
    }
    return out;
}

double rms_error(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // 0.0 also comes back for sizes that differ or for empty input, so it does not by itself mean
    // equal pictures.
    if (a.size() != b.size() || a.empty()) return 0.0;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        sum += d * d;
    }
    // The mean is over bytes, not pixels: one pixel that is off by 30 in red alone gives sqrt(900
    // / 3), about 17.3.
    return std::sqrt(sum / static_cast<double>(a.size()));
}

namespace {

std::vector<float> box_average(const std::vector<std::uint8_t>& rgb, int width, int height) {
    std::vector<float> out(rgb.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k) {
                float sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Clamping gives nine samples even at the borders, so dividing by 9 holds
                        // everywhere; in a corner of a larger picture the corner pixel counts four
                        // times.
                        const int yy = std::clamp(y + dy, 0, height - 1);
                        const int xx = std::clamp(x + dx, 0, width - 1);
                        sum += rgb[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(xx)) *
                                       3 +
                                   static_cast<std::size_t>(k)];
                    }
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                        3 +
                    static_cast<std::size_t>(k)] = sum / 9.0f;
            }
    return out;
}

}  // namespace

double seen_rms_error(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                      int width, int height) {
    // box_average indexes by width and height without checks of its own, so the sizes must agree
    // here first. The signs are tested before the casts, which would turn a negative number into a
    // huge one.
    if (a.size() != b.size() || width <= 0 || height <= 0 ||
        a.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return 0.0;
    const std::vector<float> fa = box_average(a, width, height);
    const std::vector<float> fb = box_average(b, width, height);
    double sum = 0;
    for (std::size_t i = 0; i < fa.size(); ++i) {
        // A checkerboard of 0 and 255 against flat 128 is off by 127 or 128 at each dot, but here
        // by only about 14 away from the borders: a window holds four or five white dots,
        // averaging 113.3 or 141.7.
        const double d = static_cast<double>(fa[i]) - static_cast<double>(fb[i]);
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(fa.size()));
}

}  // namespace vod::toolkit
