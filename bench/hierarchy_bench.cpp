// The hierarchy operations on a file of 100,000 records (34,000,000 bytes)
// beside an item file of 10,000 items: loading the called items of the Main
// Screen and of a node three levels down, finding a record, ascending,
// planning an append and a rewrite, removing a node whose subtree holds
// 44,136 records (every other record is renumbered), and the same scan read
// from a real file in large blocks and one record a read.
//
// The tree is full to 35 called items on three levels and the fourth level
// is filled from the first nodes on until the file holds 100,000 records;
// the records are shuffled, as the file's order carries no meaning. Every
// other node is a viewable item node. The file for the stream scans goes
// to VOD_BENCH_DIR (default: the system's temporary directory) and is
// removed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "context/called_items.hpp"
#include "context/hierarchy_changes.hpp"
#include "context/hierarchy_removal.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t record_count = 100000;
constexpr std::int32_t item_count = 10000;

const Bytes& hierarchy() {
    static const Bytes file = [] {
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
        Bytes bytes;
        bytes.reserve(keys.size() * vod::HierarchyRecord::size);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            vod::HierarchyRecord r;
            r.key = keys[i];
            r.item_ref = i % 2 == 0 ? static_cast<std::int32_t>(1 + i % item_count) : 0;
            r.name = r.item_ref >= 1 ? "VIEWABLE ITEM" : "Menu " + keys[i];
            const auto packed = r.pack();
            bytes.insert(bytes.end(), packed.begin(), packed.end());
        }
        return bytes;
    }();
    return file;
}

std::vector<vod::ItemRecord> items() {
    std::vector<vod::ItemRecord> list(item_count);
    for (std::int32_t n = 1; n <= item_count; ++n) {
        list[static_cast<std::size_t>(n) - 1].item_number = n;
        list[static_cast<std::size_t>(n) - 1].reference_count = 100;
    }
    return list;
}

void BM_LoadCalledItems_MainScreen(benchmark::State& state) {
    const vod::HierarchyView view(hierarchy());
    for (auto _ : state) benchmark::DoNotOptimize(vod::load_called_items(view, "0"));
}
BENCHMARK(BM_LoadCalledItems_MainScreen)->Unit(benchmark::kMillisecond);

void BM_DescendToLevel3(benchmark::State& state) {
    const vod::HierarchyView view(hierarchy());
    vod::HierarchyRecord calling = vod::main_screen_record();
    calling.key = "z9";
    vod::HierarchyRecord slot = vod::main_screen_record();
    slot.key = "z9a";
    slot.name = "Menu z9a";
    for (auto _ : state) benchmark::DoNotOptimize(vod::descend_to_called_item(view, calling, slot));
}
BENCHMARK(BM_DescendToLevel3)->Unit(benchmark::kMillisecond);

void BM_AscendFromLevel3(benchmark::State& state) {
    const vod::HierarchyView view(hierarchy());
    vod::HierarchyRecord calling = vod::main_screen_record();
    calling.key = "z9a";
    for (auto _ : state) benchmark::DoNotOptimize(vod::ascend_to_calling_item(view, calling));
}
BENCHMARK(BM_AscendFromLevel3)->Unit(benchmark::kMillisecond);

void BM_FindMissingKey(benchmark::State& state) {
    const vod::HierarchyView view(hierarchy());
    for (auto _ : state) benchmark::DoNotOptimize(vod::find_hierarchy_record(view, "zzzz"));
}
BENCHMARK(BM_FindMissingKey)->Unit(benchmark::kMillisecond);

void BM_PlanAppend(benchmark::State& state) {
    const vod::HierarchyView view(hierarchy());
    vod::HierarchyRecord calling = vod::main_screen_record();
    calling.key = "zzz";
    vod::CalledItemTable table;
    vod::clear_called_items(table);
    table[0].name = "VIEWABLE ITEM";
    table[0].item_ref = 7;
    for (auto _ : state)
        benchmark::DoNotOptimize(vod::plan_append_called_item(view, calling, table, 0));
}
BENCHMARK(BM_PlanAppend)->Unit(benchmark::kMillisecond);

void BM_PlanRewrite(benchmark::State& state) {
    const vod::HierarchyView view(hierarchy());
    vod::HierarchyRecord slot = vod::main_screen_record();
    slot.key = "zz";
    slot.name = "VIEWABLE ITEM";
    slot.item_ref = 9;
    for (auto _ : state) benchmark::DoNotOptimize(vod::plan_rewrite_called_item(view, slot));
}
BENCHMARK(BM_PlanRewrite)->Unit(benchmark::kMillisecond);

// Node 1 holds 44,136 records; the other 55,864 all move down one position.
void BM_RemoveNodeWithLargeSubtree(benchmark::State& state) {
    Bytes file;
    std::vector<vod::ItemRecord> list = items();
    std::size_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        file = hierarchy();
        state.ResumeTiming();
        const vod::RemovalResult r = vod::remove_node(file, "1");
        vod::apply_reference_deltas(list, r.tally.deltas);
        changed = r.changed.size();
    }
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_RemoveNodeWithLargeSubtree)->Unit(benchmark::kMillisecond);

void BM_RemoveLastNode(benchmark::State& state) {
    Bytes file;
    for (auto _ : state) {
        state.PauseTiming();
        file = hierarchy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(vod::remove_node(file, "zzz"));
    }
}
BENCHMARK(BM_RemoveLastNode)->Unit(benchmark::kMillisecond);

fs::path stream_path() {
    const char* dir = std::getenv("VOD_BENCH_DIR");
    return fs::path(dir != nullptr ? dir : fs::temp_directory_path().c_str()) / "vod_bench.kvh";
}

fs::path stream_file() {
    const fs::path path = stream_path();
    if (!fs::exists(path) || fs::file_size(path) != hierarchy().size()) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return {};
        std::fwrite(hierarchy().data(), 1, hierarchy().size(), f);
        std::fclose(f);
    }
    return path;
}

// The called items of the Main Screen through a stream, `records` a read.
void stream_load(benchmark::State& state, std::size_t records) {
    const fs::path path = stream_file();
    std::vector<std::uint8_t> buffer(records * vod::HierarchyRecord::size);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) {
            state.SkipWithError("cannot open the bench file");
            return;
        }
        vod::CalledItemCollector collect("0");
        vod::scan_in_blocks(
            buffer,
            [&](std::span<std::uint8_t> into) {
                return std::fread(into.data(), 1, into.size(), f);
            },
            collect);
        benchmark::DoNotOptimize(collect.result().count);
        std::fclose(f);
    }
}
void BM_StreamLoad_LargeBlocks(benchmark::State& state) {
    stream_load(state, vod::hierarchy_block_records);
}
BENCHMARK(BM_StreamLoad_LargeBlocks)->Unit(benchmark::kMillisecond);
void BM_StreamLoad_OneRecordARead(benchmark::State& state) {
    stream_load(state, 1);
}
BENCHMARK(BM_StreamLoad_OneRecordARead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove(stream_path(), ignored);
    return 0;
}
