// kvtool load on any text: it is refused with a line and a message, or read
// into two files that a dump and a second load give back byte for byte.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toolkit/text_form/text_form.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace kv = vod::toolkit;
    const kv::TextFormResult first =
        kv::read_text_form(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first.files) {
        if (first.error.empty() || first.error_line == 0) std::abort();
        return 0;
    }
    const kv::TextFormResult second = kv::read_text_form(kv::write_text_form(*first.files));
    if (!second.files || second.files->id != first.files->id ||
        second.files->items != first.files->items ||
        second.files->hierarchy != first.files->hierarchy)
        std::abort();
    return 0;
}
