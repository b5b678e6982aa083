// kvtool publish [-f|--force] [DIR/]ID SITE
#include <ostream>

#include "kvtool/commands.hpp"
#include "kvtool/output_targets.hpp"
#include "toolkit/publish/publish.hpp"

namespace vod::kvtool {

using namespace toolkit;

ExitStatus publish_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    static constexpr CommandOption options[] = {{"force", 'f', false, 0}};
    const SubcommandLine read = read_subcommand_line("publish", args, options, out, err);
    if (read.done) return *read.done;
    const bool force = read.line.has(0);
    if (read.line.operands.size() != 2)
        return usage_error("publish", "name an application as [DIR/]ID and the folder to write",
                           err);
    const auto name = parse_application_name(read.line.operands[0]);
    if (!name) return usage_error("publish", application_name_error(read.line.operands[0]), err);
    const std::string& site = read.line.operands[1];
    if (const std::string problem = folder_operand_problem(site); !problem.empty())
        return usage_error("publish", problem, err);
    if (toolkit::publish_application(*name, site, force, err) != toolkit::SiteWrite::written)
        return ExitStatus::failed;
    out << name->id << ": published in " << site << " (open " << site << "/index.html)\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
