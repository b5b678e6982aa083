// The cost of one save of the designer: an item record rewritten in place
// in a file of 100 items, as the change editor's "  Save  " does, without
// and with the fdatasync that puts it on stable storage before the screen
// confirms it; and a node appended with its item's count raised (two
// files, one sync each). The files go to VOD_BENCH_DIR (default: the
// system's temporary directory), so that the same run can be made on a
// real disk and on tmpfs, and are removed at the end.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "context/hierarchy_record.hpp"
#include "context/item_file.hpp"
#include "context/item_record.hpp"
#include "os/streams.hpp"

namespace {

namespace fs = std::filesystem;

fs::path bench_folder() {
    const char* dir = std::getenv("VOD_BENCH_DIR");
    return dir != nullptr && *dir != '\0' ? fs::path(dir) : fs::temp_directory_path();
}

// A file of 100 items, open in "r+b", removed when the benchmark ends.
struct ItemFixture {
    fs::path path;
    vod::Stream stream{vod::StreamKind::item};
    vod::ItemRecord record{};

    explicit ItemFixture(const std::string& name) : path(bench_folder() / name) {
        fs::remove(path);
        {
            vod::Stream make(vod::StreamKind::item);
            if (!make.open(path.string(), "a+b")) std::abort();
            for (int n = 1; n <= 100; ++n) {
                vod::ItemRecord r{};
                r.item_number = n;
                if (!make.write(r.pack())) std::abort();
            }
            if (!make.sync()) std::abort();
        }
        if (!stream.open(path.string(), "r+b")) std::abort();
        record.item_number = 50;
    }
    ~ItemFixture() {
        stream.close();
        fs::remove(path);
    }
};

void save(benchmark::State& state, bool synced) {
    ItemFixture f(synced ? "vod-save-bench-synced.kvv" : "vod-save-bench.kvv");
    vod::ItemFile file(f.stream);
    std::int32_t count = 0;
    for (auto _ : state) {
        f.record.reference_count = ++count;
        if (!file.rewrite_item(f.record)) state.SkipWithError("write");
        if (synced && !f.stream.sync_data()) state.SkipWithError("sync");
    }
    state.SetLabel(bench_folder().string());
}

void BM_ItemSaveWithoutSync(benchmark::State& state) {
    save(state, false);
}
BENCHMARK(BM_ItemSaveWithoutSync)->Unit(benchmark::kMicrosecond);

void BM_ItemSaveSynced(benchmark::State& state) {
    save(state, true);
}
BENCHMARK(BM_ItemSaveSynced)->Unit(benchmark::kMicrosecond);

// A node stored with its count: the count raised in the item file and
// synced, then the node appended to the hierarchy file and synced.
void BM_NodeStoreWithCountSynced(benchmark::State& state) {
    ItemFixture items("vod-save-bench-node.kvv");
    const fs::path nodes_path = bench_folder() / "vod-save-bench-node.kvh";
    fs::remove(nodes_path);
    vod::Stream nodes(vod::StreamKind::hierarchy);
    if (!nodes.open(nodes_path.string(), "a+b")) std::abort();
    vod::ItemFile file(items.stream);
    vod::HierarchyRecord node{};
    node.key = "1";
    node.item_ref = 50;
    std::int32_t count = 0;
    for (auto _ : state) {
        items.record.reference_count = ++count;
        if (!file.rewrite_item(items.record)) state.SkipWithError("count");
        if (!items.stream.sync_data()) state.SkipWithError("sync");
        if (!nodes.write(node.pack())) state.SkipWithError("node");
        if (!nodes.sync_data()) state.SkipWithError("sync");
    }
    nodes.close();
    fs::remove(nodes_path);
    state.SetLabel(bench_folder().string());
}
BENCHMARK(BM_NodeStoreWithCountSynced)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
