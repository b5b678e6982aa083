// The item file's scans and record operations on an item file in memory,
// damaged any way: the first bytes choose the stream's mode, a file
// operation that fails (or writes only part of its bytes) and the sequence of
// operations; the rest is the file. After each operation:
//   - the file is unchanged, or one record of it changed in place, or one
//     record was added after the whole records (a file ending in a partial
//     record is never written to);
//   - an operation that failed left the file as it was;
//   - a step leaves the current item record on a live record or unchanged.
// Scans that never end show up as the fuzzer's timeouts.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "context/item_file.hpp"
#include "os/faults.hpp"
#include "os/streams.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t record_bytes = vod::ItemRecord::size;

void check(bool holds) {
    if (!holds) std::abort();
}

// The file is `before`, or `before` with one whole record changed in place,
// or `before` with one record added at its end.
void check_one_record_at_most(const Bytes& before, const Bytes& after, bool wrote) {
    if (!wrote) {
        check(after == before);
        return;
    }
    if (after.size() == before.size() + record_bytes) {
        check(before.size() % record_bytes == 0);
        check(std::equal(before.begin(), before.end(), after.begin()));
        return;
    }
    check(after.size() == before.size());
    std::size_t first = 0;
    while (first < before.size() && before[first] == after[first]) ++first;
    if (first == before.size()) return;
    std::size_t last = before.size();
    while (before[last - 1] == after[last - 1]) --last;
    const std::size_t record = first / record_bytes;
    check((last - 1) / record_bytes == record);
    check((record + 1) * record_bytes <= before.size());
}

vod::ItemRecord some_record(FuzzedDataProvider& in) {
    vod::ItemRecord r;
    r.item_number = in.ConsumeIntegralInRange<std::int32_t>(-2, 40);
    r.button_text = in.ConsumeRandomLengthString(45);
    r.item_path = in.ConsumeRandomLengthString(65);
    r.reference_count = in.ConsumeIntegral<std::int32_t>();
    r.flags = in.ConsumeIntegral<std::uint8_t>();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const char* mode = in.ConsumeBool() ? "a+b" : "r+b";
    vod::FaultInjection faults;
    vod::ActiveFaults active(faults);
    if (in.ConsumeBool()) {
        const vod::FileFault what =
            in.ConsumeBool() ? vod::FileFault::fail : vod::FileFault::short_write;
        const auto op = static_cast<vod::FileOp>(in.ConsumeIntegralInRange<int>(1, 4));
        faults.files.arm({vod::StreamKind::item, op}, in.ConsumeIntegralInRange<int>(1, 64), what);
    }
    const int operations = in.ConsumeIntegralInRange<int>(1, 24);
    const Bytes script = in.ConsumeBytes<std::uint8_t>(static_cast<std::size_t>(operations) * 8);
    Bytes file = in.ConsumeRemainingBytes<std::uint8_t>();
    // Files of a few hundred records are enough to reach every path.
    if (file.size() > 64 * record_bytes) file.resize(64 * record_bytes);

    vod::Stream stream(vod::StreamKind::item);
    if (!stream.open_memory(file, mode)) return 0;
    vod::ItemFile items(stream);
    vod::ItemRecord current;
    FuzzedDataProvider ops(script.data(), script.size());
    for (int i = 0; i < operations && ops.remaining_bytes() > 0; ++i) {
        const Bytes before = file;
        const vod::ItemRecord held = current;
        const auto n = ops.ConsumeIntegralInRange<std::int32_t>(-3, 70);
        vod::FileResult<void> status;
        bool writes = false;
        switch (ops.ConsumeIntegralInRange<int>(0, 10)) {
            case 0:
                status = items.read_item(n, current);
                break;
            case 1: {
                const auto range = items.find_live_range();
                if (range) {
                    check(range->first <= range->last);
                    check(range->first >= 0);
                } else {
                    status = vod::Failure{range.error()};
                }
                break;
            }
            case 2:
                status = items.step_to_previous_live(current);
                check(current.live() || current.pack() == held.pack());
                break;
            case 3:
                status = items.step_to_next_live(current);
                check(current.live() || current.pack() == held.pack());
                break;
            case 4: {
                const auto number = items.next_item_number(current);
                if (number)
                    check(*number >= 1);
                else
                    status = vod::Failure{number.error()};
                break;
            }
            case 5:
                writes = true;
                status = items.append_item(some_record(ops));
                break;
            case 6:
                writes = true;
                current = some_record(ops);
                status = items.rewrite_item(current);
                break;
            case 7: {
                writes = true;
                current.item_number = n;
                const std::uint8_t flags = current.flags;
                status = items.mark_item_deleted(current);
                // Every bit the deletion does not own is kept.
                check((current.flags & ~vod::ItemRecord::deleted_flag) ==
                      (flags & ~vod::ItemRecord::deleted_flag));
                if (!status) check(current.flags == flags);
                break;
            }
            case 8:
                writes = true;
                status = items.adjust_reference_count(n, ops.ConsumeBool() ? 1 : -1, current);
                break;
            case 9: {
                const auto any = items.any_live_item(current);
                if (!any) status = vod::Failure{any.error()};
                break;
            }
            default: {
                if (items.rewind().has_value()) {
                    vod::ItemRecord record;
                    while (items.read_next(record).has_value()) {}
                }
                break;
            }
        }
        check_one_record_at_most(before, file, writes && status.has_value());
    }
    return 0;
}
