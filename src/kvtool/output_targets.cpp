#include "kvtool/output_targets.hpp"

#include <array>
#include <filesystem>
#include <optional>

#include "kvtool/commands.hpp"
#include "os/application_id.hpp"
#include "os/file_identity.hpp"

namespace vod::kvtool {

using namespace toolkit;
namespace {

// An application's files, each also with its .bak copy: the item,
// hierarchy and application files, the lock, the generator's files that
// derivation copies and tests, and the record of a change under way. A dump,
// a page or a picture written over one of them would destroy it, and
// without the application's lock; written beside them under such a name, it
// would be taken for a file of an application.
constexpr std::array<const char*, 7> own_extensions{
    ".kvv", ".kvh", ".kvs", ".kvl", ".kvg", ".kvo", ".kv-change",
};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

template <class Each>
void for_each_own_suffix(Each&& each) {
    for (const char* extension : own_extensions) {
        each(std::string(extension));
        each(std::string(extension) + ".bak");
    }
}

bool is_application_file_name(const std::string& file_name) {
    bool own = false;
    for_each_own_suffix([&](const std::string& suffix) {
        if (own || file_name.size() <= suffix.size()) return;
        const std::size_t stem = file_name.size() - suffix.size();
        own = upper(file_name.substr(stem)) == upper(suffix) &&
              valid_application_id(file_name.substr(0, stem));
    });
    return own;
}

// The refusal, naming the file `output` is when it is not named so.
void tell_refusal(const std::string& output, const std::string& own, bool name_it,
                  std::ostream& err) {
    err << "kvtool: " << output << ": ";
    if (name_it) err << "is " << own << ", ";
    err << "an application's own file: left alone, nothing written\n";
}

}  // namespace

std::string folder_operand_problem(const std::string& operand) {
    if (operand.empty()) return "the folder to write has no name";
    if (is_standard_stream(operand)) return "- names no folder (./- is the folder named -)";
    return "";
}

bool output_apart_from_applications(const std::string& output, std::ostream& err) {
    if (is_standard_stream(output)) return true;
    const std::string resolved = resolved_path(output);
    const std::filesystem::path file_name = std::filesystem::path(resolved).filename();
    if (!is_application_file_name(file_name.string())) return true;
    // A path whose last name is a link is named by where it leads.
    tell_refusal(output, resolved, std::filesystem::path(output).filename() != file_name, err);
    return false;
}

bool output_apart_from(const ApplicationName& name, const std::string& output, std::ostream& err) {
    if (is_standard_stream(output)) return true;
    std::optional<std::string> own;
    for_each_own_suffix([&](const std::string& suffix) {
        const std::string file = application_file_path(name, suffix);
        if (!own && same_file_or_name(output, file)) own = file;
    });
    if (!own) return output_apart_from_applications(output, err);
    tell_refusal(output, *own, *own != output, err);
    return false;
}

}  // namespace vod::kvtool
