#include "kvtool/output_targets.hpp"

#include <array>

#include "context/application_change.hpp"
#include "kvtool/commands.hpp"
#include "os/file_identity.hpp"

namespace vod::kvtool {
namespace {

// An application's files, each also with its .bak copy: the item,
// hierarchy and application files, the lock, the generator's files that
// derivation copies and tests, and the record of a change under way. A dump
// or a page written over one of them would destroy it, and without the
// application's lock.
constexpr std::array<const char*, 7> own_extensions{".kvv", ".kvh", ".kvs",      ".kvl",
                                                    ".kvg", ".kvo", ".kv-change"};

}  // namespace

std::string folder_operand_problem(const std::string& operand) {
    if (operand.empty()) return "the folder to write has no name";
    if (is_standard_stream(operand)) return "- names no folder (./- is the folder named -)";
    return "";
}

std::optional<std::string> own_file_written(const ApplicationName& name,
                                            const std::string& output) {
    if (is_standard_stream(output)) return std::nullopt;
    for (const char* extension : own_extensions) {
        for (const std::string& suffix :
             {std::string(extension), std::string(extension) + ".bak"}) {
            const std::string own = application_file_path(name, suffix);
            if (same_file_or_name(output, own)) return own;
        }
    }
    return std::nullopt;
}

bool output_apart_from(const ApplicationName& name, const std::string& output, std::ostream& err) {
    const auto own = own_file_written(name, output);
    if (!own) return true;
    err << "kvtool: " << output << ": ";
    if (*own != output) err << "is " << *own << ", ";
    err << "one of the application's own files: left alone, nothing written\n";
    return false;
}

}  // namespace vod::kvtool
