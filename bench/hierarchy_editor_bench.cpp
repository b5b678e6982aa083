// The hierarchy editor's steps on real files, through the designer's
// streams: a hierarchy file of 100,000 records (34,000,000 bytes) beside an
// item file of 10,000 items (2,280,000 bytes). Opening the editor (the item
// window, the Main Screen's called items and the whole screen drawn),
// descending to a node and ascending again, storing a called item (its
// record appended and its item's count raised) and replacing one (its
// record rewritten in place, two counts changed).
//
// The tree is the one of hierarchy_bench.cpp: full to 35 called items on
// three levels, the fourth filled from the first nodes on, shuffled. The
// files go to VOD_BENCH_DIR (default: the system's temporary directory)
// and are removed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "context/designer.hpp"
#include "context/hierarchy_file.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "hierarchy/item_window.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t record_count = 100000;
constexpr std::int32_t item_count = 10000;

class QuietBackend : public vod::Backend {
public:
    void set_mode(int, int) override {}
    void present(const vod::ScreenView&) override {}
    vod::InputEvent wait_input(int) override { throw vod::RunEnded{3}; }
    void show_pointer(bool) override {}
    vod::PixelPoint pointer_position() const override { return {}; }
};

fs::path folder() {
    const char* dir = std::getenv("VOD_BENCH_DIR");
    return fs::path(dir != nullptr ? dir : fs::temp_directory_path().c_str());
}

void write_files(const fs::path& kvh, const fs::path& kvv) {
    std::vector<std::string> keys;
    std::vector<std::string> level{""};
    while (keys.size() < record_count) {
        std::vector<std::string> next;
        for (const std::string& parent : level)
            for (int p = 1; p <= 35 && keys.size() < record_count; ++p) {
                next.push_back(parent + *vod::position_digit(p));
                keys.push_back(next.back());
            }
        level = std::move(next);
    }
    std::shuffle(keys.begin(), keys.end(), std::mt19937(20261224));
    std::vector<std::int32_t> counts(item_count, 0);
    std::ofstream h(kvh, std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        vod::HierarchyRecord r;
        r.key = keys[i];
        r.item_ref = i % 2 == 0 ? static_cast<std::int32_t>(1 + i % item_count) : 0;
        r.name = r.item_ref >= 1 ? "VIEWABLE ITEM" : "Menu " + keys[i];
        if (r.item_ref >= 1) ++counts[static_cast<std::size_t>(r.item_ref) - 1];
        const auto bytes = r.pack();
        h.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::ofstream v(kvv, std::ios::binary | std::ios::trunc);
    for (std::int32_t n = 1; n <= item_count; ++n) {
        vod::ItemRecord item;
        item.item_number = n;
        item.item_path = "PIC" + std::to_string(n) + ".PCX";
        item.button_text = "Item " + std::to_string(n);
        item.reference_count = counts[static_cast<std::size_t>(n) - 1];
        const auto bytes = item.pack();
        v.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

// A designer on the two files, its screen layer ready, at the Main Screen.
struct Rig {
    QuietBackend backend;
    vod::Driver driver{backend, vod::Font{}, vod::ScreenRows::rows60};
    vod::Designer designer{driver};
    vod::EditorScreen editor{designer};
    fs::path kvh = folder() / "vod_editor_bench.kvh";
    fs::path kvv = folder() / "vod_editor_bench.kvv";

    Rig() {
        write_files(kvh, kvv);
        designer.screen.allocate_area_list();
        designer.screen.query_geometry();
        designer.screen.hand_hot_key_table();
        designer.screen.register_pointing_areas();
        designer.item_file_name = kvv.string();
        designer.hierarchy_file_name = kvh.string();
        designer.application_id = "BENCH";
        designer.item_stream.open(designer.item_file_name, "r+b");
        designer.hierarchy_stream.open(designer.hierarchy_file_name, "r+b");
    }
    ~Rig() {
        designer.item_stream.close();
        designer.hierarchy_stream.close();
        fs::remove(kvh);
        fs::remove(kvv);
    }
    void open_editor() {
        vod::start_item_window(editor);
        vod::set_main_screen(designer);
        editor.set_list_position(0, 0);
        vod::draw_hierarchy_screen(editor);
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

void BM_OpenEditor(benchmark::State& state) {
    for (auto _ : state) rig().open_editor();
    state.counters["called"] = rig().designer.hierarchy.called_item_count;
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

void BM_DescendAndAscend(benchmark::State& state) {
    Rig& r = rig();
    r.open_editor();
    for (auto _ : state) {
        r.editor.set_list_position(0, 4);
        benchmark::DoNotOptimize(vod::descend_to_called_item(r.designer));
        vod::draw_calling_item_area(r.editor, 0);
        r.editor.set_list_position(0, 6);
        benchmark::DoNotOptimize(vod::descend_to_called_item(r.designer));
        vod::draw_calling_item_area(r.editor, 0);
        benchmark::DoNotOptimize(vod::ascend_to_calling_item(r.designer));
        vod::draw_calling_item_area(r.editor, 0);
        benchmark::DoNotOptimize(vod::ascend_to_calling_item(r.designer));
        vod::draw_calling_item_area(r.editor, 0);
    }
    state.SetLabel("two levels down and up again, each step drawn");
}
BENCHMARK(BM_DescendAndAscend)->Unit(benchmark::kMillisecond);

// Stores a viewable item under a node of the fourth level, which has free
// positions; each store appends a record, so the file grows by the
// iterations (a few hundred records at most).
void BM_StoreCalledItem(benchmark::State& state) {
    Rig& r = rig();
    r.open_editor();
    r.designer.calling_item_record.key = "zzz";
    r.designer.hierarchy.called_item_count = vod::load_called_items(r.designer);
    r.designer.hierarchy_stream.open(r.designer.hierarchy_file_name, "a+b");
    int slot = 0;
    for (auto _ : state) {
        if (slot >= vod::max_called_items) {
            state.PauseTiming();
            r.designer.calling_item_record.key =
                "zz" + std::string(1, *vod::position_digit(1 + slot % 30));
            vod::clear_called_items(r.designer);
            slot = 0;
            state.ResumeTiming();
        }
        r.designer.selected_slot = slot;
        auto& s = r.designer.called_item_table[static_cast<std::size_t>(slot)];
        s = vod::empty_called_item();
        s.item_ref = 77;
        s.name = "VIEWABLE ITEM";
        // A position taken by an earlier round is refused: the next one.
        benchmark::DoNotOptimize(vod::append_called_item(r.designer));
        ++slot;
    }
    r.designer.hierarchy_stream.open(r.designer.hierarchy_file_name, "r+b");
}
BENCHMARK(BM_StoreCalledItem)->Unit(benchmark::kMillisecond);

// Replaces the viewable item of node 2 by another and back, a rewrite in
// place with two counts changed each time.
void BM_ReplaceCalledItem(benchmark::State& state) {
    Rig& r = rig();
    r.open_editor();
    r.designer.hierarchy_stream.open(r.designer.hierarchy_file_name, "r+b");
    r.editor.set_list_position(0, 1);
    auto& s = r.designer.called_item_table[1];
    std::int32_t item = 5;
    for (auto _ : state) {
        s.item_ref = item;
        s.name = "VIEWABLE ITEM";
        benchmark::DoNotOptimize(vod::rewrite_called_item(r.designer));
        item = item == 5 ? 6 : 5;
    }
}
BENCHMARK(BM_ReplaceCalledItem)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
