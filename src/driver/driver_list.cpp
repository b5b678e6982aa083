// The list facility: the set-up calls collect the caller's names and the
// list's place, run list puts a ListWidget into the wait loop, draws the
// shown rows and keeps the current vertical scroll bar in step.

#include <algorithm>
#include <vector>

#include "driver/draw_state.hpp"
#include "driver/driver.hpp"
#include "driver/driver_state.hpp"
#include "driver/style.hpp"
#include "driver/widgets/list_widget.hpp"
#include "driver/widgets/wait_loop.hpp"

namespace vod {

ListStorage Driver::list_storage_query() {
    // One list is set up at a time; the two values only number the set-ups.
    ListSetup& list = state_->input.list;
    ++list.storage_queries;
    list.storage = ListStorage{list.storage_queries, 0};
    return list.storage;
}

void Driver::list_items(std::span<const char> names, ListStorage storage) {
    state_->input.list.items = names;
    state_->input.list.storage = storage;
}

void Driver::list_options(std::span<const char> names, ListStorage storage) {
    // Every caller hands the same block to both calls; it stands in for the
    // items when list items was not called.
    state_->input.list.options = names;
    state_->input.list.storage = storage;
}

void Driver::list_count(int count) {
    state_->input.list.count = std::max(count, 0);
}

void Driver::list_geometry(int first_row, int left_col, int last_row, int right_col,
                           int text_width) {
    ListSetup& list = state_->input.list;
    list.place = ListPlace{first_row, left_col, last_row, right_col};
    list.text_width = text_width;
}

ListResult Driver::run_list() {
    ListSetup& list = state_->input.list;
    const std::vector<std::string_view> names =
        list_names(list.items.empty() ? list.options : list.items);
    const int count = std::min(list.count, static_cast<int>(names.size()));
    ListWidget widget(count, list.place);
    const ListPlace place = list.place;
    const int row_cols = std::max(place.right_col - place.left_col + 1, 0);
    const int text_cols = std::clamp(list.text_width, 0, row_cols);

    ScrollBarState& bar = state_->draw.vertical_bar;
    const bool follow_bar = bar.shown;
    if (follow_bar) create_vertical_bar(bar.first, bar.fixed, bar.last, widget.max_top());
    int bar_top = -1;

    WaitHooks hooks;
    hooks.apply = [&](const WaitInput& input) { return widget.apply(input); };
    hooks.draw = [&] {
        for (int k = 0; k < widget.visible_rows(); ++k) {
            const int entry = widget.top() + k;
            const bool current = entry == widget.current();
            const std::string_view name = entry < count
                                              ? names[static_cast<std::size_t>(entry)].substr(
                                                    0, static_cast<std::size_t>(text_cols))
                                              : std::string_view{};
            for (int c = 0; c < row_cols; ++c) {
                const auto character =
                    c < static_cast<int>(name.size())
                        ? static_cast<std::uint8_t>(name[static_cast<std::size_t>(c)])
                        : std::uint8_t{' '};
                draw::paint_glyph(state_->framebuffer, place.first_row + k, place.left_col + c,
                                  state_->font.glyph(character),
                                  current ? style::highlight_text : style::panel_text,
                                  current ? style::highlight_background : style::window_background);
            }
        }
        if (follow_bar && widget.top() != bar_top) {
            vertical_bar_position(widget.top());
            bar_top = widget.top();
        }
    };
    hooks.present = [this] { present(); };
    const int code = run_wait(backend_, wait_tables(state_->input), hooks);
    // The caller frees its names once the list has run.
    list.items = {};
    list.options = {};
    return ListResult{widget.current() + 1, code};
}

}  // namespace vod
