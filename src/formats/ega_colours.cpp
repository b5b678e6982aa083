/*
 * Reduces a picture to at most 16 EGA values and writes a palette out as RGB bytes. The picture
 * passes through histogram, choose and place in that order: pixels become weighted mean colours,
 * these select 16 distinct values, and the values are then given their palette places. All costs
 * are squared RGB distances, weighted by pixel count during the choice and unweighted during the
 * placing. A picture without a whole pixel gets the standard palette.
 */
#include "formats/ega_colours.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace vod {
namespace {

// While histogram scans the picture, r, g and b hold sums; they become means only in its last
// loop.
struct Bin {
    double count = 0;
    double r = 0, g = 0, b = 0;  // mean colour
};

double distance2(double r, double g, double b, const Rgb& c) {
    const double dr = r - c.red, dg = g - c.green, db = b - c.blue;
    return dr * dr + dg * dg + db * db;
}

std::vector<Bin> histogram(const RgbPicture& picture) {
    std::unordered_map<std::uint32_t, Bin> bins;
    // One or two bytes left over at the end do not make a pixel and are ignored.
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const std::uint8_t r = picture.rgb[i], g = picture.rgb[i + 1], b = picture.rgb[i + 2];
        // Five bits a primary: (255, 128, 7) gives 31, 16 and 0, so the key is 31 * 1024 + 16 * 32
        // + 0 = 32256. Colours that differ only in their low three bits share a bin.
        const std::uint32_t key =
            static_cast<std::uint32_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        Bin& bin = bins[key];
        bin.count += 1;
        bin.r += r;
        bin.g += g;
        bin.b += b;
    }
    std::vector<Bin> out;
    out.reserve(bins.size());
    for (auto& [key, bin] : bins) {
        // The count is at least 1, since a bin comes into being only when a pixel is added to it.
        bin.r /= bin.count;
        bin.g /= bin.count;
        bin.b /= bin.count;
        out.push_back(bin);
    }
    // A fixed order, so that the same picture always gives the same palette.
    std::sort(out.begin(), out.end(), [](const Bin& a, const Bin& b) {
        // Two bins never compare equal: their means lie in different 8-wide ranges in at least one
        // primary.
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
    });
    return out;
}

// The 16 chosen among the 64 candidates.
std::vector<int> choose(const std::vector<Bin>& bins) {
    constexpr int candidates = 64;
    // One row of 64 costs a bin. Ten pixels with mean (90, 85, 85) cost 10 * 25 = 250 against
    // value 0x38, which shows (85, 85, 85).
    std::vector<double> d(bins.size() * candidates);
    for (std::size_t i = 0; i < bins.size(); ++i)
        for (int c = 0; c < candidates; ++c)
            d[i * candidates + static_cast<std::size_t>(c)] =
                bins[i].count * distance2(bins[i].r, bins[i].g, bins[i].b,
                                          ega_to_rgb(static_cast<std::uint8_t>(c)));
    std::vector<int> chosen;
    // The huge start value makes the first round compare the candidates' own costs.
    std::vector<double> nearest(bins.size(), std::numeric_limits<double>::max());
    while (chosen.size() < 16) {
        int best = -1;
        double best_cost = std::numeric_limits<double>::max();
        for (int c = 0; c < candidates; ++c) {
            if (std::find(chosen.begin(), chosen.end(), c) != chosen.end()) continue;
            double total = 0;
            for (std::size_t i = 0; i < bins.size(); ++i)
                total += std::min(nearest[i], d[i * candidates + static_cast<std::size_t>(c)]);
            // Strictly less, so the lowest value wins a tie. For an all-black picture, 0 is taken
            // first; every total is then 0 and 1 to 15 follow.
            if (total < best_cost) {
                best_cost = total;
                best = c;
            }
        }
        chosen.push_back(best);
        for (std::size_t i = 0; i < bins.size(); ++i)
            nearest[i] = std::min(nearest[i], d[i * candidates + static_cast<std::size_t>(best)]);
    }
    // Trades: each pass tries every chosen colour against every other one.
    // With the nearest and the second nearest chosen colour of each bin at
    // hand, a trade's cost takes one look a bin.
    struct Near {
        // The second cost is what the bin falls back to when its nearest colour is traded away.
        // The slot is a position in chosen, not a colour value.
        double first = 0, second = 0;
        std::size_t slot = 0;  // of the nearest
    };
    std::vector<Near> near(bins.size());
    auto at = [&](std::size_t i, int c) { return d[i * candidates + static_cast<std::size_t>(c)]; };
    // Has to run again after every change to chosen, because the costs and slots in near describe
    // its present contents.
    auto find_near = [&] {
        double total = 0;
        for (std::size_t i = 0; i < bins.size(); ++i) {
            Near n{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0};
            for (std::size_t k = 0; k < chosen.size(); ++k) {
                const double v = at(i, chosen[k]);
                if (v < n.first) {
                    n.second = n.first;
                    n.first = v;
                    n.slot = k;
                } else if (v < n.second) {
                    n.second = v;
                }
            }
            near[i] = n;
            total += n.first;
        }
        return total;
    };
    double cost = find_near();
    for (int pass = 0; pass < 16; ++pass) {
        bool improved = false;
        for (std::size_t k = 0; k < chosen.size(); ++k)
            for (int c = 0; c < candidates; ++c) {
                if (std::find(chosen.begin(), chosen.end(), c) != chosen.end()) continue;
                // For a bin with costs 100 and 300 whose nearest colour is in slot k, a candidate
                // at 150 counts 150 and one at 400 counts 300. If the nearest is in another slot,
                // the bin counts at most 100.
                double t = 0;
                for (std::size_t i = 0; i < bins.size(); ++i)
                    t += std::min(at(i, c), near[i].slot == k ? near[i].second : near[i].first);
                // The small margin keeps rounding differences between two sums from passing as a
                // gain. At cost 0 no trade is accepted.
                if (t < cost * (1 - 1e-9)) {
                    chosen[k] = c;
                    cost = find_near();
                    improved = true;
                }
            }
        if (!improved) break;
    }
    return chosen;
}

// Places the colours so that each is near the standard colour of its place.
EgaPalette place(std::vector<int> colours) {
    const EgaPalette standard = standard_ega_palette();
    auto mismatch = [&](int colour, std::size_t slot) {
        const Rgb s = ega_to_rgb(standard[slot]);
        return distance2(s.red, s.green, s.blue, ega_to_rgb(static_cast<std::uint8_t>(colour)));
    };
    // Each swap strictly lowers the summed mismatch, which is a whole number, so the loop ends.
    // With 0x3F in place 0 and 0x00 in place 15, one swap brings both mismatches from 195075 to 0.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i < colours.size(); ++i)
            for (std::size_t j = i + 1; j < colours.size(); ++j)
                if (mismatch(colours[j], i) + mismatch(colours[i], j) <
                    mismatch(colours[i], i) + mismatch(colours[j], j)) {
                    std::swap(colours[i], colours[j]);
                    swapped = true;
                }
    }
    EgaPalette palette{};
    for (std::size_t i = 0; i < 16; ++i) palette[i] = static_cast<std::uint8_t>(colours[i]);
    return palette;
}

}  // namespace

EgaPalette choose_ega_palette(const RgbPicture& picture) {
    const std::vector<Bin> bins = histogram(picture);
    // With no bins every total would be 0, and choose would return the values 0 to 15 whatever the
    // standard palette holds.
    if (bins.empty()) return standard_ega_palette();
    return place(choose(bins));
}

std::array<std::uint8_t, 48> colour_map(const EgaPalette& palette) {
    std::array<std::uint8_t, 48> map{};
    for (std::size_t i = 0; i < 16; ++i) {
        const Rgb c = ega_to_rgb(palette[i]);
        map[i * 3] = c.red;
        map[i * 3 + 1] = c.green;
        map[i * 3 + 2] = c.blue;
    }
    return map;
}

}  // namespace vod
