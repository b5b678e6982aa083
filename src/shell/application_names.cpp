/*
 * Names a missing application file after one that exists, taking over its stem and, where its
 * extension is in capitals, their case.
 */
#include "shell/application_names.hpp"

#include <algorithm>

namespace vod {

std::string sibling_file_name(const std::string& sibling, const std::string& extension) {
    // Only the last dot separates the extension: "A.B.KVV" has the stem "A.B". Without a dot the
    // whole name is the stem.
    const std::size_t dot = sibling.rfind('.');
    const std::string stem = dot == std::string::npos ? sibling : sibling.substr(0, dot);
    const std::string sibling_extension = dot == std::string::npos ? "" : sibling.substr(dot);
    // Capitals when the sibling's extension has capitals and no small letter.
    const bool capitals = std::any_of(sibling_extension.begin(), sibling_extension.end(),
                                      [](char c) { return c >= 'A' && c <= 'Z'; }) &&
                          std::none_of(sibling_extension.begin(), sibling_extension.end(),
                                       [](char c) { return c >= 'a' && c <= 'z'; });
    std::string ending = extension;
    // ".KVV" turns ".kvs" into ".KVS"; a mixed ".Kvv" leaves it as passed.
    if (capitals)
        for (char& c : ending)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return stem + ending;
}

}  // namespace vod
