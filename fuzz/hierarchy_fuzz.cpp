// The hierarchy scans, the writing plans and the removal pass on damaged
// files, in memory. The first bytes choose how the file is made (taken as
// it is, or built from short descriptions of records so that trees with
// capitals, duplicates, gaps, damaged and deleted keys come up often) and
// the item file beside it; the last bytes pick the operations.
//
// The item file starts with every live item's reference_count equal to the
// number of live node records naming it. After each operation that must
// still hold, no count is below 0, no write lands anywhere but on the
// records the operation names (or after the whole records, for an append),
// and no operation adds a second live record with one key.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "context/called_items.hpp"
#include "context/hierarchy_changes.hpp"
#include "context/hierarchy_removal.hpp"

namespace {

using vod::HierarchyRecord;
using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t record_size = HierarchyRecord::size;

// Aborts rather than using assert, so a broken rule stops the fuzzer with a crash even in a build
// that defines NDEBUG.
void check(bool holds) {
    if (!holds) std::abort();
}

// A record from a description of four bytes.
void append_described(Bytes& file, const std::uint8_t* d) {
    // The key is 1 to 4 characters long. The first three come from d[1], d[2] and d[3] as they
    // are, and the fourth from d[1] shifted right by one, which clears its top bit and so always
    // gives a digit. With d[1] = 0x81 the first character is 'a' (129 % 3 is 0) and the fourth is
    // '1' (64 % 4 is 0).
    const int length = 1 + d[0] % 4;
    std::string key;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t b = d[1 + i % 3] >> (i / 3);
        key.push_back((b & 0x80) ? static_cast<char>('a' + b % 3) : static_cast<char>('1' + b % 4));
    }
    // Keys that differ only in case arise here; duplicate_keys folds case, so "1a" and "1A" count
    // as one key held twice.
    if (d[0] & 0x08)
        std::transform(key.begin(), key.end(), key.begin(), [](char c) {
            return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        });
    if (d[0] & 0x10) key[0] = '0';
    // Needs all three top bits of d[0], so about one description in eight gets a '#', a '0' or a
    // space somewhere in its key.
    if ((d[0] & 0xE0) == 0xE0) key[static_cast<std::size_t>(d[3]) % key.size()] = "#0 "[d[2] % 3];
    HierarchyRecord r;
    // Gives -3 to 8, so a node may name no item (below 1), one of the items, or a number past the
    // end of the item file, which holds 1 to 8 items.
    r.item_ref = (d[1] ^ d[2]) % 12 - 3;
    r.name = r.item_ref >= 1 ? "VIEWABLE ITEM" : "node";
    r.pad = d[3];
    if (d[3] & 0x40) r.hotspot_right = static_cast<std::int16_t>(d[1] + 1);
    auto bytes = r.pack();
    // The key goes straight into the 102-byte field after packing, so the damaged characters reach
    // the file exactly as built and zeros follow them.
    std::fill(bytes.begin(), bytes.begin() + 102, 0);
    std::copy(key.begin(), key.end(), bytes.begin());
    file.insert(file.end(), bytes.begin(), bytes.end());
}

// Both halves have to move together: run_op changes the file, then applies the matching deltas to
// the items, and check_counts compares the two.
struct Fixture {
    Bytes file;
    std::vector<vod::ItemRecord> items;
};

// Live node records naming each item number.
std::map<std::int32_t, int> nodes_naming(const Bytes& file) {
    std::map<std::int32_t, int> naming;
    const vod::HierarchyView view(file);
    for (std::size_t i = 0; i < view.record_count(); ++i)
        if (vod::is_node_record(view.record(i)) && vod::record_item_ref(view.record(i)) >= 1)
            ++naming[vod::record_item_ref(view.record(i))];
    return naming;
}

// A deleted item only has to keep its count from going below 0, even if nodes still name it. A
// live item that no node names is missing from the map and must have a count of 0.
void check_counts(const Fixture& f) {
    const auto naming = nodes_naming(f.file);
    for (const vod::ItemRecord& item : f.items) {
        check(item.reference_count >= 0);
        if (!item.live()) continue;
        const auto at = naming.find(item.item_number);
        check(item.reference_count == (at == naming.end() ? 0 : at->second));
    }
}

// Live node keys held by more than one record.
std::size_t duplicate_keys(const Bytes& file) {
    std::map<std::string, int> seen;
    const vod::HierarchyView view(file);
    for (std::size_t i = 0; i < view.record_count(); ++i)
        if (vod::is_node_record(view.record(i)))
            ++seen[vod::lower_key(vod::record_key(view.record(i)))];
    std::size_t dups = 0;
    // Counts the surplus records, not the keys: "1a", "1A" and "1a" together add 2.
    for (const auto& [key, n] : seen) dups += static_cast<std::size_t>(n - 1);
    return dups;
}

// The whole records other than `changed` are untouched.
void check_only_changed(const Bytes& before, const Bytes& after,
                        const std::vector<std::size_t>& changed) {
    // Looks only at records that were whole before the operation, so an appended record needs no
    // entry in `changed`. `after` must be at least as long as those records.
    const std::size_t whole = before.size() / record_size;
    for (std::size_t i = 0; i < whole; ++i) {
        const bool same = std::equal(before.begin() + static_cast<long>(i * record_size),
                                     before.begin() + static_cast<long>((i + 1) * record_size),
                                     after.begin() + static_cast<long>(i * record_size));
        const bool listed = std::find(changed.begin(), changed.end(), i) != changed.end();
        check(same || listed);
    }
}

// Compares the loaded table with a separate count over all records, and each filled slot with what
// a direct lookup of its key finds.
void check_load(const vod::HierarchyView& view, const std::string& calling) {
    const vod::CalledItems items = vod::load_called_items(view, calling);
    int used = 0;
    std::size_t matching = 0;
    for (std::size_t i = 0; i < view.record_count(); ++i)
        if (vod::is_called_item_key(vod::record_key(view.record(i)), calling)) ++matching;
    for (std::size_t s = 0; s < items.table.size(); ++s) {
        const HierarchyRecord& slot = items.table[s];
        // A slot whose key is the main screen's is an empty one.
        if (vod::is_main_screen(slot.key)) {
            check(slot.item_ref == HierarchyRecord::empty_slot_ref);
            continue;
        }
        ++used;
        // The slot's position fixes its key: index s must hold the key that child_key makes for
        // number s + 1.
        const vod::ChildKey key = vod::child_key(calling, static_cast<int>(s) + 1);
        check(key.status == vod::ChildKeyStatus::made && key.key == slot.key);
        const auto found = vod::find_hierarchy_record(view, slot.key);
        check(found.has_value() && found->record.key == slot.key &&
              found->record.item_ref == slot.item_ref);
    }
    check(used == items.count && used <= vod::max_called_items);
    // Every matching record is either in a slot or counted as a duplicate. Three matches of which
    // two share a key must give 2 used and 1 duplicate.
    check(static_cast<std::size_t>(used) + items.duplicates == matching);
}

// One pick in eight gives a fixed key; the others take the key of some record, which may be
// deleted or damaged.
std::string key_for(const Bytes& file, std::uint8_t pick) {
    const vod::HierarchyView view(file);
    if (view.record_count() == 0 || pick % 8 == 0) return std::string(pick % 16 == 0 ? "" : "0");
    return std::string(vod::record_key(view.record(pick % view.record_count())));
}

void run_op(Fixture& f, std::uint8_t op, std::uint8_t arg) {
    // The view below reads this copy, so it goes on showing the old records while the operation
    // changes f.file.
    const Bytes before = f.file;
    const std::size_t dups = duplicate_keys(f.file);
    const vod::HierarchyView view(before);
    const std::string key = key_for(before, arg);
    // An operation that writes nothing, or only appends, leaves this empty, and the checks after
    // the switch then allow no old record to differ.
    std::vector<std::size_t> changed;
    vod::ReferenceDeltas deltas;

    switch (op % 6) {
        case 0:
        case 1: {
            const vod::RemovalResult r =
                op % 6 == 0 ? vod::remove_node(f.file, key) : vod::remove_subordinates(f.file, key);
            changed = r.changed;
            deltas = r.tally.deltas;
            check(r.changed.size() == r.tally.marked_deleted + r.tally.renumbered);
            if (r.status != vod::RemovalStatus::removed) check(r.changed.empty());
            // The node and everything below it are gone; later siblings moved down.
            if (r.status == vod::RemovalStatus::removed) {
                for (std::size_t i = 0; i < view.record_count(); ++i) {
                    const std::string_view was = vod::record_key(view.record(i));
                    // Below means strictly longer: for key "12", "121" is below and "12" is not.
                    // The node itself must therefore be gone only after remove_node, not after
                    // remove_subordinates.
                    const bool below = vod::key_begins_with(was, key) && was.size() > key.size();
                    if (vod::is_node_record(view.record(i)) &&
                        (below || (op % 6 == 0 && vod::same_key(was, key))))
                        check(vod::record_key(vod::HierarchyView(f.file).record(i))[0] == '0');
                }
            }
            for (std::size_t place : r.changed)  // a changed record is deleted or still a node
                check(vod::classify_key(vod::record_key(
                          vod::HierarchyView(f.file).record(place))) != vod::KeyKind::damaged);
            break;
        }
        case 2: {
            const HierarchyRecord some =
                view.record_count() > 0
                    ? HierarchyRecord::unpack(view.record(arg % view.record_count()))
                    : vod::main_screen_record();
            const vod::CalledItems main = vod::load_called_items(view, "0");
            // Moving between levels only reads, so with `changed` and `deltas` left empty the file
            // must come out untouched.
            const vod::Level level =
                (arg & 1) ? vod::ascend_to_calling_item(view, some)
                          : vod::descend_to_called_item(view, vod::main_screen_record(),
                                                        main.table[arg % vod::max_called_items]);
            check(level.level == vod::key_level(level.calling.key));
            check(level.called.count <= vod::max_called_items);
            break;
        }
        case 3: {
            vod::HierarchyRecord calling = vod::main_screen_record();
            if (arg & 0x80) calling.key = key;
            vod::CalledItemTable table;
            vod::clear_called_items(table);
            // Runs from -1 to 36, past both ends of the table. Only the filling of the table
            // clamps it: with arg 37 the pending item goes into entry 34 while the plan is asked
            // for slot 36.
            const int slot = static_cast<int>(arg % 38) - 1;
            HierarchyRecord pending = vod::empty_called_item();
            pending.item_ref = static_cast<std::int32_t>(op >> 3) % 12 - 3;
            pending.name = (op & 0x40) ? "" : "VIEWABLE ITEM";
            table[static_cast<std::size_t>(std::clamp(slot, 0, 34))] = pending;
            const vod::AppendPlan plan = vod::plan_append_called_item(view, calling, table, slot);
            if (plan.status == vod::AppendStatus::appended) {
                check(plan.write.place == view.record_count());
                check(vod::apply_record_write(f.file, plan.write) == vod::WriteOutcome::written);
                // A partial record at the end is replaced, not kept: two whole records and 50
                // stray bytes become exactly three records.
                check(f.file.size() == (view.record_count() + 1) * record_size);
                check(vod::key_level(plan.slot.key) == vod::key_level(calling.key) + 1);
                deltas = plan.deltas;
            }
            break;
        }
        case 4: {
            if (view.record_count() == 0) break;
            HierarchyRecord slot = HierarchyRecord::unpack(view.record(arg % view.record_count()));
            slot.item_ref = static_cast<std::int32_t>(op >> 3) % 12 - 3;
            slot.name = slot.item_ref >= 1 ? "VIEWABLE ITEM" : "changed";
            const vod::RewritePlan plan = vod::plan_rewrite_called_item(view, slot);
            if (plan.status == vod::RewriteStatus::rewritten) {
                // Compares the key and not the place that arg picked, since with duplicate keys
                // another record may hold the same one.
                check(vod::same_key(vod::record_key(view.record(plan.write.place)), slot.key));
                check(vod::apply_record_write(f.file, plan.write) == vod::WriteOutcome::written);
                changed.push_back(plan.write.place);
                // If the node turns from live item 2 to live item 5, check_counts holds only when
                // the deltas lower one count and raise the other.
                deltas = plan.deltas;
            }
            break;
        }
        case 5: {
            // No deltas are taken here, so clearing a hotspot must leave the node's item reference
            // as it was.
            for (const vod::RecordWrite& w : vod::plan_clear_subitem_hotspots(view, key)) {
                check(vod::is_called_item_key(vod::record_key(view.record(w.place)), key));
                check(!HierarchyRecord::unpack(w.bytes).has_hotspot());
                check(vod::apply_record_write(f.file, w) == vod::WriteOutcome::written);
                changed.push_back(w.place);
            }
            break;
        }
    }
    check_only_changed(before, f.file, changed);
    // An append always changes the size, as it ends the file on a whole record past the old ones.
    // At an equal size the stray bytes at the end must be the same as before.
    if (f.file.size() == before.size())
        check(std::equal(before.end() - static_cast<long>(view.trailing_bytes()), before.end(),
                         f.file.end() - static_cast<long>(view.trailing_bytes())));
    check(duplicate_keys(f.file) <= dups);
    // Has to come before check_counts, which compares the items with the file as the operation
    // left it.
    const vod::ReferenceTally tally = vod::apply_reference_deltas(f.items, deltas);
    check(tally.held == 0);  // the counts were right, so none has to be held
    check_counts(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const bool described = data[0] & 1;
    const std::size_t item_count = 1 + data[1] % 8;
    const std::uint8_t deleted_items = data[2];
    // Each operation takes two bytes from the end, and the cap keeps body_size from wrapping below
    // 0. With 30 bytes and data[3] = 5, the operations take 10 and the body keeps 16, enough for
    // four described records.
    const std::size_t op_count = std::min<std::size_t>(data[3] % 32, (size - 4) / 2);
    const std::uint8_t* body = data + 4;
    const std::size_t body_size = size - 4 - 2 * op_count;
    const std::uint8_t* ops = body + body_size;

    Fixture f;
    if (described) {
        for (std::size_t at = 0; at + 4 <= body_size && f.file.size() < 400 * record_size; at += 4)
            append_described(f.file, body + at);
        // At most 339 bytes, one short of a record, so this adds a partial record and never a
        // whole one.
        if (data[0] & 2)
            f.file.insert(f.file.end(), body, body + std::min<std::size_t>(body_size, 339));
    } else {
        f.file.assign(body, body + body_size);
    }

    // Scans in blocks of any size see the records the whole view sees.
    const vod::HierarchyView view(f.file);
    const std::size_t block = 1 + data[0] % 700;
    // One scanner takes all the blocks, because a record may begin in one and end in a later one.
    // `seen` makes sure the places come as 0, 1, 2 without a gap or repeat.
    vod::HierarchyBlockScanner scanner;
    std::size_t seen = 0;
    for (std::size_t at = 0; at < f.file.size(); at += block)
        scanner.feed(std::span(f.file).subspan(at, std::min(block, f.file.size() - at)),
                     [&](std::size_t place, vod::HierarchyRecordBytes r) {
                         check(place == seen++ &&
                               std::equal(r.begin(), r.end(), view.record(place).begin()));
                         return vod::ScanStep::go_on;
                     });
    check(scanner.records() == view.record_count() &&
          scanner.partial_bytes() == view.trailing_bytes());

    check_load(view, "0");
    // Each load goes through all the records, so only the first eight keys are tried as calling
    // items.
    for (std::size_t i = 0; i < std::min<std::size_t>(view.record_count(), 8); ++i)
        check_load(view, vod::lower_key(vod::record_key(view.record(i))));

    // The item file, its counts right for the file as it is.
    const auto naming = nodes_naming(f.file);
    for (std::size_t i = 0; i < item_count; ++i) {
        vod::ItemRecord item;
        item.item_number = static_cast<std::int32_t>(i + 1);
        // Bit i deletes item i + 1, so 0x05 deletes items 1 and 3. Their counts start at 0
        // whatever nodes name them.
        if (deleted_items & (1u << i)) item.flags = vod::ItemRecord::deleted_flag;
        const auto at = naming.find(item.item_number);
        item.reference_count = item.live() && at != naming.end() ? at->second : 0;
        f.items.push_back(item);
    }
    check_counts(f);

    // The operations share one fixture, so each starts from the file and counts the one before it
    // left.
    for (std::size_t k = 0; k < op_count; ++k) run_op(f, ops[2 * k], ops[2 * k + 1]);
    return 0;
}
