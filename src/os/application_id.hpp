#pragma once
// The one rule for an application ID, the name its files are given in the
// current folder (ID.kvv, ID.kvh, ID.kvs): 1 to 8 characters, none of them a
// space, a path separator ("/" or "\", which would take the files out of
// the folder), or a control character. Any other character is kept as it
// is, ":" and "*" included: the files are named by the ID as typed. The designer's selection, its
// command line, the player, the generator and kvtool all keep it.

#include <string_view>

namespace vod {

inline constexpr std::size_t max_application_id_length = 8;

// Why an ID is refused, the first reason found in this order: empty, a
// space (named before a path separator when the ID holds both), a path
// separator, a control character, too long.
enum class IdRefusal { none, empty, spaces, path_separators, control_characters, too_long };

[[nodiscard]] IdRefusal application_id_refusal(std::string_view id);

[[nodiscard]] inline bool valid_application_id(std::string_view id) {
    return application_id_refusal(id) == IdRefusal::none;
}

// What is wrong, for a command line's message after the ID:
// "is longer than 8 characters", "holds a space" and so on.
[[nodiscard]] const char* id_refusal_reason(IdRefusal refusal);

}  // namespace vod
