// kvtool publish [--force] [DIR/]ID SITE
#include <ostream>

#include "kvtool/commands.hpp"
#include "kvtool/publish.hpp"

namespace vod::kvtool {

ExitStatus publish_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    bool force = false;
    std::vector<std::string> operands;
    for (const std::string& a : args) {
        if (a == "--force") {
            force = true;
        } else if (a.starts_with("-") && a != "-") {
            err << "kvtool publish: unexpected argument " << a << "\n" << kvtool_help("publish");
            return ExitStatus::usage;
        } else {
            operands.push_back(a);
        }
    }
    const auto name = operands.size() == 2 ? parse_application_name(operands[0]) : std::nullopt;
    if (!name || operands[1].empty()) {
        err << "kvtool publish: name an application as [DIR/]ID and the folder to write\n"
            << kvtool_help("publish");
        return ExitStatus::usage;
    }
    const ExitStatus status = publish_application(*name, operands[1], force, err);
    if (status == ExitStatus::ok)
        out << name->id << ": published in " << operands[1] << " (open " << operands[1]
            << "/index.html)\n";
    return status;
}

}  // namespace vod::kvtool
