// kvtool on damaged application files, in memory. The first two bytes say
// where the item file ends and the hierarchy file begins; a few bits of the
// third make the hierarchy's records look like records (node keys of a few
// digits, deleted marks, keys that fill their field) so that trees, gaps and duplicates come up
// often.
//
// Checked: the text form gives back both files byte for byte; the check and
// the tree run; the repair leaves no repairable finding, never more
// findings than before, never a live record less in either file, changes no
// byte of a record outside its key, hotspot and reference_count, and has
// nothing more to do when run again.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/check/check.hpp"
#include "toolkit/check/repair.hpp"
#include "toolkit/text_form/text_form.hpp"
#include "toolkit/tree/tree_html.hpp"
#include "toolkit/tree/tree_text.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace kv = vod::toolkit;

void check(bool holds) {
    if (!holds) std::abort();
}

// Gives each whole hierarchy record a short key of digits.
void shape_keys(Bytes& h, std::uint8_t how) {
    for (std::size_t at = 0; at + 340 <= h.size(); at += 340) {
        const std::size_t length = 1 + h[at] % 3;
        for (std::size_t i = 0; i < length; ++i)
            h[at + i] = static_cast<std::uint8_t>("0123a"[h[at + i + 1] % 5]);
        if (how & 2) h[at] = static_cast<std::uint8_t>('1' + h[at + 1] % 4);
        h[at + length] = 0;
        if (how & 4)
            std::fill(h.begin() + static_cast<long>(at + 106),
                      h.begin() + static_cast<long>(at + 218), 0);
        // Now and then a key of digits that fills its 102 bytes, with no
        // terminator: damaged to the check, a long node key to the designer.
        if ((how & 8) && h[at + 3] % 4 == 0)
            for (std::size_t i = 1; i < 102; ++i)
                h[at + i] = static_cast<std::uint8_t>("123"[h[at + 105] % 3]);
    }
}

std::size_t live_items(const Bytes& items) {
    std::size_t n = 0;
    for (std::size_t at = 0; at + 228 <= items.size(); at += 228)
        if ((items[at + 226] & 0x40) == 0) ++n;
    return n;
}

std::size_t live_nodes(const Bytes& h) {
    std::size_t n = 0;
    for (std::size_t at = 0; at + 340 <= h.size(); at += 340)
        if (h[at] != '0') ++n;
    return n;
}

bool only_mended_bytes_changed(const Bytes& before, const Bytes& after, std::size_t size,
                               std::initializer_list<std::pair<std::size_t, std::size_t>> fields) {
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] == after[i]) continue;
        const std::size_t offset = i % size;
        bool allowed = false;
        for (const auto& [from, to] : fields) allowed = allowed || (offset >= from && offset < to);
        if (!allowed) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t split = std::min<std::size_t>(size - 3, (data[0] | data[1] << 8) % 2048);
    Bytes items(data + 3, data + 3 + split);
    Bytes hierarchy(data + 3 + split, data + size);
    if (data[2] & 1) shape_keys(hierarchy, data[2]);

    kv::TextFormFiles files;
    files.id = "FUZZ";
    files.items = items;
    files.hierarchy = hierarchy;
    const kv::TextFormResult back = kv::read_text_form(kv::write_text_form(files));
    check(back.files && back.files->items == items && back.files->hierarchy == hierarchy);

    const kv::CheckReport before = kv::check_application(items, hierarchy);
    const kv::HierarchyTree tree = kv::build_tree(items, hierarchy);
    kv::tree_text(tree, "FUZZ");
    kv::tree_html(tree, "FUZZ", [](const std::string&) { return kv::FoundPicture{}; });

    const kv::RepairResult repaired = kv::repair_application(items, hierarchy);
    const kv::CheckReport after = kv::check_application(repaired.items, repaired.hierarchy);
    check(after.repairable() == 0);
    check(after.findings.size() <= before.findings.size());
    check(live_items(repaired.items) == live_items(items));
    check(live_nodes(repaired.hierarchy) == live_nodes(hierarchy));
    check(repaired.items.size() == items.size() - items.size() % 228);
    check(repaired.hierarchy.size() == hierarchy.size() - hierarchy.size() % 340);
    check(only_mended_bytes_changed(items, repaired.items, 228, {{222, 226}}));
    check(only_mended_bytes_changed(hierarchy, repaired.hierarchy, 340, {{0, 102}, {210, 218}}));
    // One run leaves nothing that a second would change, not a byte.
    const kv::RepairResult again = kv::repair_application(repaired.items, repaired.hierarchy);
    check(again.changes.empty());
    check(again.items == repaired.items && again.hierarchy == repaired.hierarchy);
    // The repair's counts are the check's: a live record with a damaged key
    // still names its item.
    for (const kv::Finding& f : after.findings) check(f.kind != kv::FindingKind::reference_count);
    return 0;
}
