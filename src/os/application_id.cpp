/*
 * Tests an ID against one ground for refusal after another, so the order of the tests decides
 * which reason is reported, and turns that reason into words for a message.
 */
#include "os/application_id.hpp"

namespace vod {

IdRefusal application_id_refusal(std::string_view id) {
    if (id.empty()) return IdRefusal::empty;
    if (id.find_first_of(" \t") != std::string_view::npos) return IdRefusal::spaces;
    if (id.find_first_of("/\\") != std::string_view::npos) return IdRefusal::path_separators;
    for (const char c : id) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters. With the cast they pass, though each byte of a multi-byte letter counts
        // toward the length.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return IdRefusal::control_characters;
    }
    if (id.size() > max_application_id_length) return IdRefusal::too_long;
    return IdRefusal::none;
}

const char* id_refusal_reason(IdRefusal refusal) {
    switch (refusal) {
        case IdRefusal::none:
            return "is an application ID";
        case IdRefusal::empty:
            return "is empty";
        case IdRefusal::spaces:
            return "holds a space";
        case IdRefusal::path_separators:
            return "holds a path separator (/ or \\)";
        case IdRefusal::control_characters:
            return "holds a control character";
        case IdRefusal::too_long:
            return "is too long: a name of at most 8 characters";
    }
    return "";
}

}  // namespace vod
