#include "viewer/picture_viewer.hpp"

#include <array>

#include "formats/item_path.hpp"
#include "screen/dialogs.hpp"
#include "viewer/command_loop.hpp"
#include "viewer/pcx_show.hpp"
#include "viewer/viewer_dialogs.hpp"

namespace vod {
namespace {

constexpr std::array<std::uint8_t, 4> cursor_keys{viewer_code::up_key, viewer_code::down_key,
                                                  viewer_code::left_key, viewer_code::right_key};

// The button row stands on the picture: the strip under it is saved before
// the loop and put back after every wait.
class PictureHooks final : public ViewerHooks {
public:
    PictureHooks(ScreenLayer& screen, BlockPtr strip, PixelArea area)
        : screen_(screen), strip_(std::move(strip)), area_(area) {}

    void erase_button_row() override {
        screen_.driver.set_image_buffer(strip_);
        screen_.driver.put_image(area_);
    }
    void add_keys(const KeyContext& context) override {
        // Adding and removing test the same two flags, so the hot keys stay paired only if both
        // calls see the same values of them.
        if (!wants_keys(context)) return;
        for (std::uint8_t key : cursor_keys) screen_.add_hot_key(0, key);
        screen_.add_hot_key(0x0D, viewer_code::enter_key);
    }
    void remove_keys(const KeyContext& context) override {
        if (!wants_keys(context)) return;
        for (std::uint8_t key : cursor_keys) screen_.remove_hot_key(0, key);
        screen_.remove_hot_key(0x0D, viewer_code::enter_key);
    }
    void item_command(std::uint8_t) override {}  // a picture does not scroll

private:
    static bool wants_keys(const KeyContext& c) { return c.marking && c.focus_on_item; }

    ScreenLayer& screen_;
    BlockPtr strip_;
    PixelArea area_{};
};

}  // namespace

void run_picture_viewer(Designer& designer, const BlockPtr& caller_buffer, bool marking,
                        std::int16_t* result_flag, bool save_button, ViewerPlay* play) {
    ScreenLayer& screen = designer.screen;
    Driver& driver = designer.driver;
    const Geometry& g = screen.geometry;
    const std::string& path = designer.current_item_record.item_path;

    // Named for a screen reader as its button calls it, or by its file.
    const std::string& name = designer.current_item_record.display_name();
    const PcxResult code =
        is_picture_path(path) ? show_pcx_file(screen, path, 0, 0, name) : PcxResult::shown;
    switch (code) {
        case PcxResult::cannot_close:
            pcx_close_box(screen, caller_buffer);
            break;
        case PcxResult::cannot_read:
            read_error_dialog(screen, caller(caller_buffer), FileKind::pcx);
            return;
        case PcxResult::cannot_open:
            item_access_box(screen, caller_buffer);
            return;
        case PcxResult::no_memory:
            out_of_memory_dialog(screen, caller(caller_buffer));
            return;
        default:
            break;
    }
    // Played, each hotspot is named for a screen reader by what it leads to.
    if (play != nullptr && is_picture_path(path))
        for (const PlayTarget& target : play->targets)
            if (!is_empty_hotspot(target.hotspot))
                driver.name_hotspot(ordered_rectangle(target.hotspot), target.name);

    const int y0 = screen.pixel(g.R - 2);
    const PixelArea strip_area{0, y0, g.W, g.H - y0};
    BlockPtr strip = allocate_block(static_cast<std::size_t>(g.H - y0) * (g.W / 8) * g.P);
    if (!strip) {
        out_of_memory_dialog(screen, caller(caller_buffer));
        // The picture's palette must not outlive the viewer, whichever way
        // it ends.
        screen.reset_palette();
        return;
    }
    driver.set_image_buffer(strip);
    driver.get_image(strip_area);

    PictureHooks hooks(screen, strip, strip_area);
    run_viewer_command_loop(designer, hooks,
                            ViewerCall{caller_buffer, marking, result_flag, save_button, play});

    strip.reset();
    screen.reset_palette();
}

}  // namespace vod
