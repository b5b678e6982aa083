// Writing the text form: each field through its layout entry, so that the
// blocks show exactly the bytes of the record, nothing decoded away.
#include <cstring>

#include "context/hierarchy_keys.hpp"
#include "toolkit/files/record_fields.hpp"
#include "toolkit/files/text_escape.hpp"
#include "toolkit/text_form/text_form.hpp"

namespace vod::toolkit {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Counted from the end of the four-space indent: a name of 5 characters gets 17 spaces, so its
// value starts 22 characters after the indent.
constexpr std::size_t value_column = 22;

void field_line(std::string& out, std::string_view name, const std::string& value) {
    out += "    ";
    out += name;
    // Names of 21 or more characters get a single space. The test comes before the subtraction
    // because the sizes are unsigned, and a longer name would otherwise wrap to a huge count.
    out.append(name.size() + 1 < value_column ? value_column - name.size() : 1, ' ');
    out += value;
    out.push_back('\n');
}

// Quotes the field up to its first zero byte, or whole if it has none. Bytes that follow the zero
// are kept as a second quoted text, without the zeros that fill the field's end: an 8-byte field
// holding A, B, 0, C and four zeros becomes the quoted AB, the word behind, and the quoted C.
std::string text_value(Bytes field) {
    const void* nul = std::memchr(field.data(), 0, field.size());
    if (nul == nullptr) return quote_text(field);
    const std::size_t n =
        static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - field.data());
    std::string value = quote_text(field.first(n));
    Bytes behind = field.subspan(n + 1);
    while (!behind.empty() && behind.back() == 0) behind = behind.first(behind.size() - 1);
    // Only trailing zeros were cut, so a zero between two leftover bytes is still within this
    // text. A field with nothing but zeros after its text gets no second part.
    if (!behind.empty()) value += " behind " + quote_text(behind);
    return value;
}

std::string hex_byte(std::uint8_t b) {
    static constexpr char digits[] = "0123456789abcdef";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// Picks the notation by the type in the layout entry alone. The one-byte types read the record
// directly at the field's offset, so the record must be a full one; write_section sees to that
// even for a cut-off last record.
std::string value_of(Bytes record, const RecordField& field) {
    switch (field.type) {
        case FieldType::text:
            return text_value(field_bytes(record, field));
        case FieldType::int32:
            return std::to_string(read_int32(record, field));
        case FieldType::int16:
            return std::to_string(read_int16(record, field));
        case FieldType::character: {
            const std::uint8_t c = record[field.offset];
            // A space or an unprintable byte is written as its decimal number, so a space comes
            // out as 32 and a zero byte as 0, while a plain character above the space is quoted.
            return c > 0x20 && plain_byte(c) ? quote_character(c) : std::to_string(c);
        }
        case FieldType::byte:
            return std::to_string(record[field.offset]);
        case FieldType::bit_set:
            return hex_byte(record[field.offset]);
    }
    return {};
}

// Fills the head up to 36 characters so that the comments line up. A longer head is kept whole and
// still gets the space before the comment sign.
std::string padded(std::string head, const std::string& comment) {
    if (head.size() < 36) head.append(36 - head.size(), ' ');
    return head + " # " + comment + "\n";
}

// The place counts from 0 and the comment from 1. Bit 0x40 of the flags byte is what marks an item
// record as deleted here.
std::string item_comment(Bytes record, std::size_t place) {
    std::string c = "record " + std::to_string(place + 1);
    if ((record[item_layout::flags.offset] & 0x40) != 0) c += ", deleted";
    return c;
}

// Sorts the record by its key first: a deleted or damaged key ends the comment there, and the item
// reference is looked at only for a proper node. A reference below -1 adds nothing to the record
// number.
std::string node_comment(Bytes record, std::size_t place) {
    std::string c = "record " + std::to_string(place + 1);
    // A key that fills all 102 bytes has no terminating zero, so the search for its end is limited
    // to that length.
    const std::string_view key(reinterpret_cast<const char*>(record.data()),
                               strnlen(reinterpret_cast<const char*>(record.data()), 102));
    switch (classify_key(key)) {
        case KeyKind::deleted:
            return c + ", deleted";
        case KeyKind::damaged:
            return c + ", damaged key";
        case KeyKind::node:
            break;
    }
    const std::int32_t ref = read_int32(record, hierarchy_layout::item_ref);
    if (ref >= 1) return c + ", viewable item " + std::to_string(ref);
    if (ref == 0) return c + ", menu";
    if (ref == -1) return c + ", external program";
    return c;
}

// Writes one line for the file and then a block for each record. A file that is absent gives only
// the missing line, which keeps it apart from an empty file, whose title line says 0 records.
void write_section(std::string& out, RecordKind kind, const std::string& title,
                   const std::optional<std::vector<std::uint8_t>>& file,
                   const std::string& file_name) {
    const std::size_t size = record_size(kind);
    const char* block = kind == RecordKind::item ? "item" : "node";
    if (!file) {
        out += padded(title + " missing", "no file " + file_name);
        return;
    }
    const std::size_t whole = file->size() / size;
    const std::size_t tail = file->size() % size;
    std::string comment =
        file_name + ": " + std::to_string(whole) + (whole == 1 ? " record" : " records");
    if (tail != 0) comment += " and " + std::to_string(tail) + " bytes of one more";
    out += padded(title, comment);
    // Declared outside the loop because the record span points into it while the fields are
    // written. Its zeros stand in for the bytes that a cut-off record lacks.
    std::vector<std::uint8_t> last(size, 0);
    // Runs one turn past the whole records for the tail. With two whole records and 10 bytes more,
    // places 0 and 1 are read in the file itself, and place 2 is copied into the zeroed buffer and
    // headed partial 10. Without a tail that last turn leaves the loop.
    for (std::size_t place = 0; place <= whole; ++place) {
        Bytes record;
        std::string head = block;
        if (place < whole) {
            record = Bytes(file->data() + place * size, size);
        } else if (tail != 0) {
            std::memcpy(last.data(), file->data() + place * size, tail);
            record = Bytes(last);
            head += " partial " + std::to_string(tail);
        } else {
            break;
        }
        // The comment on a partial record gives only its length; its flags or key are not judged,
        // since some of those bytes may be filling.
        out += padded(head, place < whole ? (kind == RecordKind::item ? item_comment(record, place)
                                                                      : node_comment(record, place))
                                          : std::to_string(tail) + " bytes at the end of the file");
        for (const RecordField& field : record_fields(kind))
            field_line(out, field.name, value_of(record, field));
        out += "end\n";
    }
}

}  // namespace

std::string write_text_form(const TextFormFiles& files) {
    std::string out;
    out += "# The files of the Kalvio application " + files.id +
           " as text: one block a record, every\n"
           "# field by name. \"kvtool load\" writes them back byte for byte.\n";
    out += "kvtool-text 1\n";
    // Quoted: an ID may hold quotes, "#" and other bytes a word cannot.
    out += "application " +
           quote_text(
               std::span(reinterpret_cast<const std::uint8_t*>(files.id.data()), files.id.size())) +
           "\n\n";
    write_section(out, RecordKind::item, "items", files.items, files.items_name);
    out += "\n";
    write_section(out, RecordKind::node, "hierarchy", files.hierarchy, files.hierarchy_name);
    return out;
}

}  // namespace vod::toolkit
