#pragma once
// The text form of an application's two files, for version control: one
// block a record, every field on a line of its own by name, texts quoted
// with escapes (text_escape.hpp), so that a diff shows what changed. The
// round trip through write_text_form and read_text_form gives back every
// byte: the bytes behind a text's terminator ("behind"), the pad bytes,
// deleted records, records with damaged keys and a trailing partial record
// ("item partial N", "node partial N": the first N bytes of a record whose
// other bytes are shown as 0).
//
//     kvtool-text 1
//     application DEMO
//     items                      # or "items missing": no such file
//     item
//         item_number 1
//         item_path "PICS\\CITY.PCX" behind "CX"
//         ...
//     end
//     hierarchy
//     node
//         key "1"
//         ...
//     end
//
// On reading, a field left out of a block is all zero bytes, the fields of
// a block may come in any order, and "#" starts a comment outside quotes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vod::toolkit {

struct TextFormFiles {
    std::string id;
    std::optional<std::vector<std::uint8_t>> items;      // none: no item file
    std::optional<std::vector<std::uint8_t>> hierarchy;  // none: no hierarchy file
    std::string items_name = "ID.kvv";                   // for the comments only
    std::string hierarchy_name = "ID.kvh";
};

std::string write_text_form(const TextFormFiles& files);

struct [[nodiscard]] TextFormResult {
    std::optional<TextFormFiles> files;
    std::size_t error_line = 0;  // 1-based, when files is none
    std::string error;
};
TextFormResult read_text_form(std::string_view text);

}  // namespace vod::toolkit
