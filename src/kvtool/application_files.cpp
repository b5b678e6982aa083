/*
 * Splits an application argument into folder and ID, then reads its two files. Both reads build
 * their path with application_file_path, so each file's status and bytes are kept beside the path
 * actually tried. A file that cannot be read does not stop the other.
 */
#include "kvtool/application_files.hpp"

#include "os/directory.hpp"

namespace vod::kvtool {

bool valid_application_id(const std::string& id) {
    if (id.empty() || id == "." || id == "..") return false;
    for (const char c : id) {
        // Read unsigned, bytes from 0x80 up pass; as a negative char they would count as control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::optional<ApplicationName> parse_application_name(const std::string& argument) {
    ApplicationName name;
    const std::size_t slash = argument.rfind('/');
    if (slash != std::string::npos) {
        name.folder = argument.substr(0, slash + 1);
        name.id = argument.substr(slash + 1);
    } else {
        name.id = argument;
    }
    // The ID check already refuses a NUL, so this search matters for the folder part.
    if (argument.find('\0') != std::string::npos || !valid_application_id(name.id))
        return std::nullopt;
    return name;
}

std::string application_file_path(const ApplicationName& name, const std::string& extension) {
    return existing_name_or(name.folder + name.id + extension);
}

namespace {

ApplicationFile read_one(const ApplicationName& name, const std::string& extension) {
    ApplicationFile file;
    file.path = application_file_path(name, extension);
    WholeFile whole = read_whole_file(file.path);
    file.status = whole.status;
    file.bytes = std::move(whole.bytes);
    return file;
}

}  // namespace

ApplicationFiles read_application_files(const ApplicationName& name) {
    ApplicationFiles files;
    files.name = name;
    files.items = read_one(name, ".kvv");
    files.hierarchy = read_one(name, ".kvh");
    return files;
}

}  // namespace vod::kvtool
