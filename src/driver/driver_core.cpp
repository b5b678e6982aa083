// Start and end of the driver, the queries, the colour settings and the
// software video BIOS.

#include <utility>

#include "driver/driver_state.hpp"

namespace vod {
namespace {

struct ModeInfo {
    int mode = 0;
    int rows = 0;
    int width_px = 0;
    int height_px = 0;
    int adapter_kind = 0;
};

// The three graphics modes, in the order an adapter supports them: an
// adapter of kind 1 only has the first, kind 2 the first two, kind 5 all.
constexpr ModeInfo modes[] = {
    {0x0E, 25, 640, 200, 1},
    {0x10, 43, 640, 350, 2},
    {0x12, 60, 640, 480, 5},
};

const ModeInfo& mode_for_rows(ScreenRows rows) {
    switch (rows) {
        case ScreenRows::rows25:
            return modes[0];
        case ScreenRows::rows43:
            return modes[1];
        case ScreenRows::rows60:
            break;
    }
    return modes[2];
}

const ModeInfo* mode_info(int mode) {
    for (const ModeInfo& m : modes)
        if (m.mode == mode) return &m;
    return nullptr;
}

ScreenInfo screen_info(const ModeInfo& m) {
    return ScreenInfo{m.rows, 80, m.width_px, m.height_px, Framebuffer::planes};
}

}  // namespace

Driver::Driver(Backend& backend, Font font, ScreenRows rows)
    : state_(std::make_unique<State>()), backend_(backend) {
    const ModeInfo& m = mode_for_rows(rows);
    state_->screen = screen_info(m);
    state_->framebuffer = Framebuffer(m.width_px, m.height_px);
    state_->font = std::move(font);
    state_->draw.video_mode = m.mode;
    state_->draw.adapter_kind = m.adapter_kind;
    backend_.set_mode(m.width_px, m.height_px);
}

Driver::~Driver() = default;

// 07h brings the driver to its starting state: the graphics mode set afresh
// (black screen, default palette), no saved areas, no bars, colours as
// they are before anyone sets them.
void Driver::start_display() {
    DrawState& d = state_->draw;
    d.saved.clear();
    d.image_buffer.reset();
    d.vertical_bar.shown = false;
    d.horizontal_bar.shown = false;
    d.colours = DrawState{}.colours;
    d.text_cursor_row = d.text_cursor_col = 0;
    bios_set_mode(d.video_mode);
}

// 03h sets the adapter's graphics mode, the one
// the driver was started in (whatever AL), like a mode set through the BIOS.
void Driver::select_graphics_mode(int /*al*/) {
    for (const ModeInfo& m : modes)
        if (m.adapter_kind == state_->draw.adapter_kind) bios_set_mode(m.mode);
}

// 27h puts the text cursor (the cell after the
// last text written, which nothing on this screen shows) back at the top
// left cell.
void Driver::reset_text_cursor(int /*al*/) {
    state_->draw.text_cursor_row = 0;
    state_->draw.text_cursor_col = 0;
}

// 2Dh sets the overscan (border) colour to BL. The
// screen has no border around the framebuffer, so it is only kept.
void Driver::set_border_colour(int /*bh*/, int bl) {
    state_->draw.border_colour = static_cast<std::uint8_t>(bl & 0x0F);
}

// C7h resets the pointer: hidden until the next
// pointer on.
void Driver::reset_pointer(int /*al*/) {
    state_->input.pointer_shown = false;
    backend_.show_pointer(false);
}

ScreenInfo Driver::query_screen() const {
    return state_->screen;
}

int Driver::query_adapter() const {
    return state_->draw.adapter_kind;
}

ColourSettings Driver::read_colours() const {
    return state_->draw.colours;
}

// Only the eighth byte (BL, the screen background used by clear rows and
// clear pixels) changes what the driver draws; the other seven are kept
// and read back unchanged.
void Driver::set_colours(const ColourSettings& colours) {
    state_->draw.colours = colours;
}

std::uint8_t Driver::read_mode_byte() const {
    return state_->draw.mode_byte;
}

void Driver::set_mode_byte(std::uint8_t mode) {
    state_->draw.mode_byte = mode;
}

void Driver::set_hot_key_table(const HotKeyTable* table) {
    state_->input.hot_keys = table;
}

void Driver::set_pointing_areas(PointingAreaView areas, bool on) {
    state_->input.areas = on ? areas : PointingAreaView{};
    state_->input.areas_on = on;
}

void Driver::input_start() {
    state_->input.input_started = true;
}

void Driver::input_end() {
    state_->input.input_started = false;
}

// 09h: the saves and the bars are given up; the picture stays as it is.
void Driver::end_display() {
    DrawState& d = state_->draw;
    d.saved.clear();
    d.image_buffer.reset();
    d.vertical_bar.shown = false;
    d.horizontal_bar.shown = false;
    state_->input.input_started = false;
}

// --- the software video BIOS -----------------------------------------------

void Driver::bios_set_palette_register(int reg, std::uint8_t value) {
    if (reg < 0 || reg >= static_cast<int>(state_->palette.size())) return;
    state_->palette[static_cast<std::size_t>(reg)] = static_cast<std::uint8_t>(value & 0x3F);
}

int Driver::bios_read_mode() const {
    return state_->draw.video_mode;
}

// Modes the adapter does not have are ignored, as a BIOS would.
void Driver::bios_set_mode(int mode) {
    const ModeInfo* m = mode_info(mode);
    if (m == nullptr || m->adapter_kind > state_->draw.adapter_kind) return;
    state_->draw.video_mode = m->mode;
    state_->palette = default_palette();
    const bool resized = m->width_px != state_->framebuffer.width_px() ||
                         m->height_px != state_->framebuffer.height_px();
    if (resized) {
        state_->screen = screen_info(*m);
        state_->framebuffer = Framebuffer(m->width_px, m->height_px);
        // Saves and bars of the old geometry mean nothing on the new one.
        state_->draw.saved.clear();
        state_->draw.vertical_bar.shown = false;
        state_->draw.horizontal_bar.shown = false;
        backend_.set_mode(m->width_px, m->height_px);
    } else {
        state_->framebuffer.clear(0);
    }
}

// --- for backends and tests ------------------------------------------------

const Framebuffer& Driver::framebuffer() const {
    return state_->framebuffer;
}
Framebuffer& Driver::framebuffer() {
    return state_->framebuffer;
}
const Palette& Driver::palette() const {
    return state_->palette;
}
const Font& Driver::font() const {
    return state_->font;
}

void Driver::set_display_title(std::string_view title) {
    if (title == state_->title) return;
    state_->title = std::string(title);
    backend_.set_title(state_->title);
}

const std::string& Driver::display_title() const {
    return state_->title;
}

void Driver::lend_display() {
    backend_.lend_display(true);
}

void Driver::take_display_back() {
    backend_.lend_display(false);
    present();
}

void Driver::set_close_answer(CloseAnswer answer) {
    state_->input.on_close = answer;
}

CloseAnswer Driver::close_answer() const {
    return state_->input.on_close;
}

bool Driver::interrupt_requested(int timeout_ms) {
    return backend_.interrupt_requested(timeout_ms);
}

ScreenView Driver::screen_view() const {
    std::vector<OpenArea>& open = state_->open_areas;
    open.clear();
    for (const SavedArea& s : state_->draw.saved)
        open.push_back(OpenArea{s.block.row, s.block.col, s.block.rows, s.block.cols, s.serial});
    return ScreenView{&state_->framebuffer,
                      &state_->palette,
                      &state_->font,
                      state_->screen.rows,
                      state_->screen.cols,
                      state_->title,
                      state_->draw.named_buttons,
                      open};
}

void Driver::present() {
    backend_.present(screen_view());
}

}  // namespace vod
