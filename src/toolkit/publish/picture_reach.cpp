/*
 * Finds how much of a picture file the loader needs by running the loader itself and watching its
 * reads. picture_bytes_read loads the file once for each screen through a ReachSource, takes the
 * furthest byte touched, then loads the whole and the cut file side by side and accepts the cut if
 * shown_alike holds on each screen. When in doubt it answers with the full size.
 * icon_beyond_memory is separate: it works from the header alone and decodes nothing.
 */
#include "toolkit/publish/picture_reach.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "formats/pcx_loader.hpp"

namespace vod::toolkit {
namespace {

// The screens of the three row counts, as the driver sets them up.
constexpr int page_planes = 4;
constexpr std::array<PcxScreen, 3> page_screens{
    PcxScreen{640, 200, page_planes, 0, 0},
    PcxScreen{640, 350, page_planes, 0, 0},
    PcxScreen{640, 480, page_planes, 0, 0},
};

// A file in memory that remembers the furthest byte read from it.
class ReachSource final : public PcxSource {
public:
    explicit ReachSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::uint8_t* to, std::size_t count) override {
        // position_ stays at or below the size, so the subtraction cannot wrap; at the end of the
        // data read returns 0.
        const std::size_t n = std::min(count, bytes_.size() - position_);
        if (n > 0) std::memcpy(to, bytes_.data() + position_, n);
        position_ += n;
        // After a seek_back, bytes read again do not lower the reach, as the furthest position is
        // kept.
        reach_ = std::max(reach_, position_);
        return n;
    }
    bool seek_back(std::size_t count) override {
        // A step back past the start is refused with the position unchanged.
        if (count > position_) return false;
        position_ -= count;
        return true;
    }
    std::int64_t length() override { return static_cast<std::int64_t>(bytes_.size()); }
    [[nodiscard]] std::size_t reach() const { return reach_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::size_t reach_ = 0;
};

bool same_layout(const PcxLayout& a, const PcxLayout& b) {
    // kept.image_bytes is not compared here; it comes in through the length shown_part works out.
    const PcxKept &x = a.kept, &y = b.kept;
    return a.width == b.width && a.rows == b.rows && a.planes == b.planes &&
           a.bytes_per_line == b.bytes_per_line && a.padding == b.padding &&
           a.work_size == b.work_size && a.shown_lines == b.shown_lines &&
           x.first_row == y.first_row && x.rows == y.rows && x.planes == y.planes &&
           x.first_byte == y.first_byte && x.bytes_per_line == y.bytes_per_line &&
           x.gapped == y.gapped;
}

// What goes on the screen of a loaded picture: the lines put image takes
// (the planes the file lacks are cleared up to them).
std::span<const std::uint8_t> shown_part(const PcxPicture& picture) {
    const PcxLayout& l = picture.layout;
    const std::int64_t bytes = std::max(l.kept.image_bytes, l.shown_lines * l.kept.bytes_per_line);
    const std::span<const std::uint8_t> block = picture.work->bytes();
    // A negative length becomes 0 before the cast, which would otherwise make it huge, and the
    // block's own size is the upper limit for first().
    return block.first(
        std::min(static_cast<std::size_t>(std::max<std::int64_t>(bytes, 0)), block.size()));
}

bool shown_alike(const PcxPicture& a, const PcxPicture& b) {
    if (a.code != PcxResult::shown || b.code != PcxResult::shown || !a.work || !b.work)
        return false;
    if (a.header.colour_map != b.header.colour_map || !same_layout(a.layout, b.layout))
        return false;
    const auto x = shown_part(a), y = shown_part(b);
    // With both ends given, std::equal also reports parts of different length as unequal.
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

}  // namespace

std::optional<std::int64_t> icon_beyond_memory(std::span<const std::uint8_t> file) {
    // first<pcx_header_size>() requires that many bytes, so a shorter file has to leave before it.
    if (file.size() < pcx_header_size) return std::nullopt;
    const PcxHeader header = parse_pcx_header(file.first<pcx_header_size>());
    const PcxLayout layout = pcx_layout(header, page_planes);
    if (pcx_fits_memory(layout)) return std::nullopt;
    return layout.work_size;
}

std::size_t picture_bytes_read(std::span<const std::uint8_t> file) {
    std::size_t reach = 0;
    for (const PcxScreen& screen : page_screens) {
        ReachSource source(file);
        const PcxPicture picture = load_pcx_picture(source, screen);
        // What the player cannot show is carried as it is.
        if (picture.code != PcxResult::shown) return file.size();
        // The largest reach counts, since one file serves the three screens: reaches of 30000,
        // 52000 and 70000 bytes give a cut at 70000.
        reach = std::max(reach, source.reach());
    }
    if (reach >= file.size()) return file.size();
    const std::span<const std::uint8_t> cut = file.first(reach);
    for (const PcxScreen& screen : page_screens) {
        // The cut source reports a shorter length than the ReachSource did, which can change what
        // the loader makes of the file. One screen that differs is enough to keep the file whole.
        PcxMemorySource whole_source(file), cut_source(cut);
        if (!shown_alike(load_pcx_picture(whole_source, screen),
                         load_pcx_picture(cut_source, screen)))
            return file.size();
    }
    return reach;
}

}  // namespace vod::toolkit
