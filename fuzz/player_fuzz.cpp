// The player on damaged files, in memory: the called items every screen of
// the application offers, where their buttons stand, what a press or a key
// chooses. The first bytes describe the item file (live or deleted items,
// their actuation characters and button kinds), the rest is the hierarchy
// file as it is, so that damaged keys, duplicates, gaps, unknown kinds and
// partial records all come up.
//
// Every screen offers at most 35 called items, each a live item's node or a
// menu or program; every button stands inside its screen's window; a press
// or a key chooses one of the offered items or none; and the hot keys of a
// screen always fit the hot-key table beside the designer's own.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "context/hierarchy_view.hpp"
#include "player/button_layout.hpp"
#include "player/button_screen.hpp"
#include "player/play_entries.hpp"
#include "viewer/play_targets.hpp"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vod;
    if (size < 1) return 0;
    const std::size_t items = data[0] % 8;
    if (size < 1 + items * 2) return 0;
    PlayedApplication app;
    app.id = "FUZZ";
    for (std::size_t i = 0; i < items; ++i) {
        const std::uint8_t a = data[1 + i * 2];
        const std::uint8_t b = data[2 + i * 2];
        ItemRecord r;
        r.item_number = static_cast<std::int32_t>(i + 1);
        r.item_path = "ITEM.PCX";
        if (a & 1)
            r.button_text = std::string(1 + a % 40, 'x');
        else
            r.item_name = std::string(a % 41, 'n');
        r.icon_path = (a & 2) ? "ICON.PCX" : "";
        r.actuation_char = b;
        if (a & 0x80) r.flags = ItemRecord::deleted_flag;
        app.items.push_back(r);
    }
    app.hierarchy.assign(data + 1 + items * 2, data + size);

    // Every screen: the Main Screen and every key a record holds.
    std::set<std::string> keys{"0"};
    app.view().scan([&keys](std::size_t, HierarchyRecordBytes record) {
        keys.insert(std::string(record_key(record)));
        return ScanStep::go_on;
    });
    for (const std::string& key : keys) {
        const CallingItemEntries called = play_entries(app, key);
        check(called.entries.size() + called.left_out.size() <= 35);
        std::vector<PlayTarget> targets;
        int longest = 0;
        for (const PlayEntry& e : called.entries) {
            if (e.kind == EntryKind::viewable_item)
                check(live_item(app, e.node.item_ref) != nullptr);
            check(!e.caption.empty());
            longest = std::max(longest, static_cast<int>(e.caption.size()));
            targets.push_back(PlayTarget{PixelRect{e.node.hotspot_left, e.node.hotspot_top,
                                                   e.node.hotspot_right, e.node.hotspot_bottom},
                                         e.actuation_char});
        }
        // Tab, Escape, the Escape button and the buttons' area besides.
        check(actuation_keys(called.entries).size() + 4 <= 71);

        for (int rows : {25, 43, 60}) {
            const int icon = static_cast<int>(key.size() % 9);
            const LayoutRequest request{static_cast<int>(called.entries.size()), longest, icon * 2,
                                        icon, ButtonArea{2, rows - 6, 2, 77}};
            const ButtonLayout layout = layout_buttons(request);
            const ButtonBar& b = layout.bar;
            if (request.count > 0) {
                const int lines = (request.count + b.per_row - 1) / b.per_row;
                check(b.col >= 2 && b.col + b.per_row * b.pitch - 2 <= 78);
                check(b.row - layout.icon_rows >= 2);
                check(b.row + (lines - 1) * (1 + b.row_gap) <= rows - 6);
            }
            for (int row = 0; row < rows; row += 3)
                for (int col = 0; col < 80; col += 7)
                    if (const auto at = button_at_cell(layout, row, col))
                        check(*at >= 0 && *at < request.count);
        }
        for (int x = -1; x < 650; x += 37)
            for (int y = -1; y < 490; y += 41)
                if (const auto at = play_target_at(targets, PixelPoint{x, y}))
                    check(*at < targets.size());
        for (int c = 0; c < 256; c += 5)
            if (const auto at = play_target_for_character(targets, static_cast<std::uint8_t>(c)))
                check(*at < targets.size());
    }
    return 0;
}
