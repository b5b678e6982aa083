// The check reads both files as raw records through the layout tables and
// the node index; it never changes a byte.
#include "toolkit/check/check.hpp"

#include <algorithm>

#include "context/hierarchy_view.hpp"
#include "toolkit/files/node_index.hpp"
#include "toolkit/files/record_fields.hpp"
#include "toolkit/files/text_escape.hpp"

namespace vod::toolkit {
namespace {

namespace il = item_layout;

using Bytes = std::span<const std::uint8_t>;

// Keys go through quote_text as raw bytes, because a damaged record's key can hold characters
// outside the digit alphabet and still has to appear in a message.
std::string quoted_key(std::string_view key) {
    return quote_text(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
}

// The Main Screen has no record and so no key worth quoting; every other calling item is named by
// its key.
std::string calling_item_name(std::string_view key) {
    return is_main_screen(key) ? "the Main Screen" : "calling item " + quoted_key(key);
}

// Gives left and top first, then right and bottom, such as "(4, 2)-(30, 5)". The numbers are
// printed as stored, so a reversed rectangle stays visible in the message.
std::string rectangle_text(const Rectangle& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// `place` counts from 0 and must be below the number of whole records, since subspan does not
// check it. With records of 228 bytes, place 2 covers bytes 456 to 683.
Bytes item_record(Bytes items, std::size_t place) {
    return items.subspan(place * ItemRecord::size, ItemRecord::size);
}

bool item_live(Bytes record) {
    return (record[il::flags.offset] & ItemRecord::deleted_flag) == 0;
}

// Runs the checks over one pair of files and gathers what they find in `report_`. It keeps only
// views of the caller's bytes, so these must outlive it. Item numbers and reported record numbers
// count from 1, while places count from 0.
class Checker {
public:
    Checker(Bytes items, Bytes hierarchy)
        : items_(items),
          view_(hierarchy),
          index_(view_),
          item_count_(items.size() / ItemRecord::size) {}

    // Meant for one call per Checker, as the report is moved out at the end. The order of the
    // checks matters: the stable sort keeps it among findings on the same record, so an item's
    // number is reported before its reference count.
    CheckReport run() {
        check_item_file();
        check_keys();
        check_structure();
        check_reference_counts();
        if (const std::size_t tail = view_.trailing_bytes(); tail != 0)
            add(FindingKind::partial_record, FileRole::hierarchy, view_.record_count(), "",
                "a trailing partial record of " + std::to_string(tail) + " of 340 bytes",
                Mend::repairable);
        // In file order: the item file first, each file record by record.
        std::stable_sort(report_.findings.begin(), report_.findings.end(),
                         [](const Finding& a, const Finding& b) {
                             return std::pair(a.file, a.record) < std::pair(b.file, b.record);
                         });
        // A member is not moved implicitly on return; without std::move the whole list of findings
        // would be copied.
        return std::move(report_);
    }

private:
    // Takes a place from 0 and stores the record number from 1. A finding counts as not repairable
    // unless the caller says otherwise, and `gap_key` is filled only for a gap among called items.
    void add(FindingKind kind, FileRole file, std::size_t place, std::string field,
             std::string message, Mend mend = Mend::none, std::string gap_key = {}) {
        report_.findings.push_back(Finding{kind, file, place + 1, std::move(field),
                                           std::move(message), mend, std::move(gap_key)});
    }

    void check_item_file() {
        for (std::size_t place = 0; place < item_count_; ++place) {
            // An item's number must equal its place plus 1: the record at place 4 has to hold 5.
            // The comparison is made in 64 signed bits, so a negative number is not turned into a
            // large unsigned one.
            const std::int32_t number = read_int32(item_record(items_, place), il::item_number);
            if (number != static_cast<std::int64_t>(place) + 1)
                add(FindingKind::item_number, FileRole::items, place, "item_number",
                    std::to_string(number) + " differs from its place, " +
                        std::to_string(place + 1));
        }
        // Bytes after the last whole record are reported as the record that would come next. A
        // file of 694 bytes holds 3 records of 228 and a tail of 10, reported on record 4.
        if (const std::size_t tail = items_.size() % ItemRecord::size; tail != 0)
            add(FindingKind::partial_record, FileRole::items, item_count_, "",
                "a trailing partial record of " + std::to_string(tail) + " of 228 bytes",
                Mend::repairable);
    }

    void check_keys() {
        const auto& records = index_.records();
        for (std::size_t place = 0; place < records.size(); ++place) {
            const HierarchyRecordBytes bytes = view_.record(place);
            const std::string_view raw = record_key(bytes);
            // The states come from the index, the text from the raw record, so the message shows
            // what the file holds.
            switch (records[place].state) {
                case KeyState::too_long:
                    add(FindingKind::key_too_long, FileRole::hierarchy, place, "key",
                        "longer than 101 characters (no terminator in its 102 bytes)");
                    break;
                case KeyState::damaged:
                    add(FindingKind::key_character, FileRole::hierarchy, place, "key",
                        raw.empty() ? std::string("empty on a live record")
                                    : quoted_key(raw) +
                                          " holds a character outside the digit "
                                          "alphabet 1-9, a-z");
                    break;
                case KeyState::duplicate:
                    // The dereference relies on the index resolving a duplicate's key to the other
                    // live record that holds it.
                    add(FindingKind::duplicate_key, FileRole::hierarchy, place, "key",
                        quoted_key(raw) + " is the key of record " +
                            std::to_string(*index_.node_place(records[place].key) + 1) +
                            " too: two live records with one key");
                    break;
                case KeyState::deleted:
                case KeyState::node:
                    break;
            }
        }
    }

    void check_structure() {
        const auto& records = index_.records();
        for (std::size_t place = 0; place < records.size(); ++place) {
            const IndexedRecord& r = records[place];
            // Deleted records are passed over, and so are keys that are damaged or too long, as
            // they give no usable position in the tree. A duplicate is still a live record, so its
            // links are checked like a node's.
            if (r.state != KeyState::node && r.state != KeyState::duplicate) continue;
            check_calling_item(place, r);
            check_item_ref(place, r);
            check_hotspot(place, r);
        }
        for (const std::string& calling : index_.calling_keys()) {
            // One entry per position, empty where no node lies. With called items at positions 1,
            // 2 and 5, entries 2 and 3 are empty: two findings result, for positions 3 and 4, both
            // placed on the record at position 5.
            const auto called = index_.called_nodes(calling);
            for (std::size_t i = 0; i < called.size(); ++i) {
                if (called[i]) continue;
                // The next position that is there: one always is, after a gap.
                std::size_t next = i + 1;
                while (!called[next]) ++next;
                const std::size_t later = *called[next];
                const std::string gap = child_key(calling, static_cast<int>(i + 1)).key;
                // The gap's own key goes along with the finding, since the record it is reported
                // on is the later node and does not tell which position is missing.
                add(FindingKind::called_item_gap, FileRole::hierarchy, later, "key",
                    quoted_key(records[later].key) + " follows a gap among the called items of " +
                        calling_item_name(calling) + ": no position " + std::to_string(i + 1),
                    has_records_below(gap) ? Mend::none : Mend::repairable, gap);
            }
        }
    }

    // Whether a live record the removal pass would take as a node lies at
    // or below the key: closing a gap there would mark it deleted.
    // A key with no terminator is damaged here and left alone by the repair.
    bool has_records_below(const std::string& key) const {
        // Goes through the raw records instead of the index, so the answer does not hang on the
        // state the index gave a record. The length test comes before the key is compared, and a
        // record with exactly this key counts too.
        for (std::size_t place = 0; place < view_.record_count(); ++place) {
            const HierarchyRecordBytes bytes = view_.record(place);
            if (is_node_record(bytes) && !key_too_long(bytes) &&
                key_begins_with(record_key(bytes), key))
                return true;
        }
        return false;
    }

    void check_calling_item(std::size_t place, const IndexedRecord& r) {
        // A key of one character is called from the Main Screen, which has no record to look for.
        if (r.key.size() == 1) return;
        const std::string calling = parent_key(r.key);
        // Only the direct calling item is looked up. When several levels are missing above a node,
        // the finding names the nearest one.
        const auto at = index_.node_place(calling);
        if (!at) {
            add(FindingKind::calling_item_missing, FileRole::hierarchy, place, "key",
                quoted_key(r.key) + ": its calling item " + quoted_key(calling) +
                    " has no live record");
        } else if (index_.records()[*at].item_ref == HierarchyRecord::external_program_ref) {
            add(FindingKind::below_external_program, FileRole::hierarchy, place, "key",
                quoted_key(r.key) + " is a node below the external program " + quoted_key(calling) +
                    " (record " + std::to_string(*at + 1) + ")");
        }
    }

    void check_item_ref(std::size_t place, const IndexedRecord& r) {
        // Values below -1 are dealt with first; 0 and -1 name no item and pass. What remains is 1
        // or more, so the cast to an unsigned number is sound.
        if (r.item_ref < HierarchyRecord::external_program_ref) {
            add(FindingKind::no_kind_of_node, FileRole::hierarchy, place, "item_ref",
                std::to_string(r.item_ref) +
                    " is no kind of node (1 and up an item, 0 a menu, "
                    "-1 an external program)");
            return;
        }
        if (r.item_ref < 1) return;
        const auto n = static_cast<std::size_t>(r.item_ref);
        // The range test has to come before the record is read. With 3 items, 3 reads the record
        // at place 2, while 4 is reported without touching the file's bytes.
        if (n > item_count_)
            add(FindingKind::unknown_item, FileRole::hierarchy, place, "item_ref",
                "names item " + std::to_string(n) + ", which the item file does not hold");
        else if (!item_live(item_record(items_, n - 1)))
            add(FindingKind::unknown_item, FileRole::hierarchy, place, "item_ref",
                "names item " + std::to_string(n) + ", which is deleted");
    }

    void check_hotspot(std::size_t place, const IndexedRecord& r) {
        const Rectangle rect = read_hotspot(view_.record(place));
        if (rect.none()) return;
        const std::string calling = parent_key(r.key);
        // Stays empty only when the calling item has a live record that refers to an item, the one
        // case where a hotspot belongs. Whether that item exists is left to check_item_ref.
        std::string why;
        if (is_main_screen(calling)) {
            why = "the Main Screen";
        } else if (const auto at = index_.node_place(calling); !at) {
            why = "calling item " + quoted_key(calling) + ", which has no live record";
        } else {
            const std::int32_t ref = index_.records()[*at].item_ref;
            if (ref == HierarchyRecord::menu_ref)
                why = "the menu " + quoted_key(calling);
            else if (ref == HierarchyRecord::external_program_ref)
                why = "the external program " + quoted_key(calling);
            else if (ref < HierarchyRecord::external_program_ref)
                why = "calling item " + quoted_key(calling) + ", which is no kind of node";
        }
        if (!why.empty()) {
            // One hotspot gives at most one finding: its corners are compared only if its calling
            // item is right, and if both directions are reversed only left and right are named.
            add(FindingKind::hotspot_calling_item, FileRole::hierarchy, place, "hotspot",
                rectangle_text(rect) + " on a node called from " + why +
                    ", not from a viewable item",
                Mend::repairable);
        } else if (rect.left > rect.right || rect.top > rect.bottom) {
            add(FindingKind::hotspot_rectangle, FileRole::hierarchy, place, "hotspot",
                rectangle_text(rect) + (rect.left > rect.right ? ": left is greater than right"
                                                               : ": top is greater than bottom"),
                Mend::repairable);
        }
    }

    void check_reference_counts() {
        const std::vector<std::int64_t> naming = nodes_naming_items(view_.bytes(), item_count_);
        for (std::size_t place = 0; place < item_count_; ++place) {
            const Bytes record = item_record(items_, place);
            // A deleted item's count is not compared, even if nodes still name it; those nodes are
            // reported by check_item_ref.
            if (!item_live(record)) continue;
            const std::int32_t count = read_int32(record, il::reference_count);
            // `naming` is indexed by item number, hence the plus 1. If item 3 stores 2 and
            // naming[3] is 1, the message reads "2, while 1 live viewable item node names the
            // item".
            const std::int64_t want = naming[place + 1];
            if (count != want)
                add(FindingKind::reference_count, FileRole::items, place, "reference_count",
                    std::to_string(count) + ", while " + std::to_string(want) +
                        (want == 1 ? " live viewable item node names"
                                   : " live viewable item nodes name") +
                        " the item",
                    Mend::repairable);
        }
    }

    Bytes items_;
    // Must stay declared before `index_`, which is built from it: members are initialised in the
    // order of declaration.
    HierarchyView view_;
    NodeIndex index_;
    // Whole records only; a trailing partial record is left out, so each place below this can be
    // read in full.
    std::size_t item_count_;
    CheckReport report_;
};

}  // namespace

// Counts findings, not records: two gaps reported on one record count twice.
std::size_t CheckReport::repairable() const {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const Finding& f) { return f.mend == Mend::repairable; }));
}

// Returns one count per item number, with slot 0 unused, so the vector has item_count + 1 entries.
// References outside 1 to item_count are ignored.
std::vector<std::int64_t> nodes_naming_items(std::span<const std::uint8_t> hierarchy,
                                             std::size_t item_count) {
    std::vector<std::int64_t> naming(item_count + 1, 0);
    HierarchyView(hierarchy).scan([&](std::size_t, HierarchyRecordBytes record) {
        const std::int32_t ref = record_item_ref(record);
        // A record counts unless its key is classed as deleted. Its place in the tree plays no
        // part, so a node whose calling item is missing, or a second record with the same key,
        // adds to the count as well.
        if (ref >= 1 && static_cast<std::size_t>(ref) <= item_count &&
            classify_key(record_key(record)) != KeyKind::deleted)
            ++naming[static_cast<std::size_t>(ref)];
        return ScanStep::go_on;
    });
    return naming;
}

// The report owns its strings, so both buffers may be released once this returns.
CheckReport check_application(std::span<const std::uint8_t> items,
                              std::span<const std::uint8_t> hierarchy) {
    return Checker(items, hierarchy).run();
}

// Builds, for example, "A.kvv: record 3, item_number: 7 differs from its place, 3". A finding
// about a partial record has no field, and that part is then left out.
std::string finding_line(const Finding& finding, const std::string& items_path,
                         const std::string& hierarchy_path) {
    std::string line = finding.file == FileRole::items ? items_path : hierarchy_path;
    line += ": record " + std::to_string(finding.record);
    if (!finding.field.empty()) line += ", " + finding.field;
    line += ": " + finding.message;
    return line;
}

}  // namespace vod::toolkit
