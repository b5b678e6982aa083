// The .PCX loader on any bytes, taken as a whole file: header, chunked
// decoding, plane reordering, right-edge merge, palette and put image on a
// screen of every height, with the driver's own memory checks and the
// sanitizer watching the work block's edges. The decoded image must agree
// with a plain decoder of the whole file.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "driver/driver.hpp"
#include "screen/screen_layer.hpp"
#include "viewer/pcx_show.hpp"

namespace {

class NullBackend final : public vod::Backend {
public:
    void set_mode(int, int) override {}
    void present(const vod::ScreenView&) override {}
    vod::InputEvent wait_input(int) override { return vod::InputEvent{}; }
    void show_pointer(bool) override {}
    vod::PixelPoint pointer_position() const override { return {}; }
};

void check(bool holds) {
    if (!holds) std::abort();
}

// The whole file at once, for comparison.
std::vector<std::uint8_t> plain_decode(const std::uint8_t* data, std::size_t size,
                                       const vod::PcxLayout& l) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(l.image_bytes));
    std::size_t n = 0;
    for (std::size_t i = vod::pcx_header_size; i < size && n < out.size(); ++i) {
        std::uint8_t b = data[i];
        std::size_t count = 1;
        if (b >= 0xC0) {
            if (i + 1 >= size) break;
            count = b & 0x3F;
            b = data[++i];
        }
        for (std::size_t k = 0; k < count && n < out.size(); ++k) out[n++] = b;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= vod::pcx_header_size) {
        std::array<std::uint8_t, vod::pcx_header_size> head{};
        std::copy(data, data + head.size(), head.begin());
        // Blocks of up to a gigabyte are legitimate but would make the runs
        // slow; a megabyte holds every shape of picture, and the refusal
        // of larger blocks is a unit test's matter.
        if (vod::pcx_layout(vod::parse_pcx_header(head), 4).work_size > (std::int64_t{1} << 20))
            return 0;
    }
    // One screen of each height, kept from run to run: a picture must show
    // on whatever the screen holds.
    struct Screen {
        NullBackend backend;
        vod::Driver driver;
        vod::ScreenLayer layer;
        explicit Screen(vod::ScreenRows rows) : driver(backend, vod::Font{}, rows), layer(driver) {
            layer.query_geometry();
        }
    };
    static Screen screens[] = {Screen(vod::ScreenRows::rows25), Screen(vod::ScreenRows::rows43),
                               Screen(vod::ScreenRows::rows60)};
    vod::ScreenLayer& screen = screens[size % 3].layer;

    {
        vod::PcxMemorySource source({data, size});
        const vod::PcxPicture picture = vod::load_pcx_picture(source, 4);
        if (picture.code == vod::pcx_result::shown) {
            // Reordered lines hold the plain decoding's lines in plane order.
            const vod::PcxLayout& l = picture.layout;
            const std::vector<std::uint8_t> plain = plain_decode(data, size, l);
            const std::size_t bpl = static_cast<std::size_t>(l.bytes_per_line);
            for (std::int64_t k = 0; k < l.plane_lines; ++k) {
                const std::int64_t from = (k % l.rows) * l.planes + k / l.rows;
                for (std::size_t j = 0; j < bpl; ++j)
                    check(picture.work->data()[static_cast<std::size_t>(k) * bpl + j] ==
                          plain[static_cast<std::size_t>(from) * bpl + j]);
            }
        }
    }
    vod::PcxMemorySource source({data, size});
    const int code = vod::show_pcx_picture(screen, source, 0, 0, (size & 4) != 0);
    check(code == vod::pcx_result::shown || code == vod::pcx_result::cannot_read ||
          code == vod::pcx_result::no_memory);
    return 0;
}
