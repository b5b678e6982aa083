#pragma once
// The names of an application's three files (ID.kvv, ID.kvh, ID.kvs) in the
// current folder. A file that is there under another case is taken by the
// name it has (DEMO.KVV for the ID "demo", as DOS matched names). One that
// is missing is named after the application's files that are there: the
// name and the extension's case of the item file (else the hierarchy
// file), so that "demo" beside DEMO.KVV makes DEMO.KVS, not a demo.kvs
// that a DOS copy of the folder would hold beside it. A new application
// is named by its ID as typed.

#include <array>
#include <optional>
#include <string>

namespace vod {

struct ApplicationFileNames {
    std::string items;
    std::string hierarchy;
    std::string application;
};

// `found(name)`: the name of the file there whose name is `name` when case
// is ignored, or nothing.
template <class Found>
[[nodiscard]] ApplicationFileNames application_file_names(const std::string& id, Found&& found);

// The name a missing file with `extension` (".kvs") takes beside the
// existing file `sibling` of the same application ("DEMO.KVV" -> "DEMO.KVS").
[[nodiscard]] std::string sibling_file_name(const std::string& sibling,
                                            const std::string& extension);

template <class Found>
ApplicationFileNames application_file_names(const std::string& id, Found&& found) {
    const std::array<const char*, 3> extensions{".kvv", ".kvh", ".kvs"};
    std::array<std::optional<std::string>, 3> there;
    for (std::size_t i = 0; i < extensions.size(); ++i) there[i] = found(id + extensions[i]);
    const std::optional<std::string>& sibling = there[0] ? there[0] : there[1];
    std::array<std::string, 3> names;
    for (std::size_t i = 0; i < extensions.size(); ++i)
        names[i] = there[i]  ? *there[i]
                   : sibling ? sibling_file_name(*sibling, extensions[i])
                             : id + extensions[i];
    return ApplicationFileNames{names[0], names[1], names[2]};
}

}  // namespace vod
