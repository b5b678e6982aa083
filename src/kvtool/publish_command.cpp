// kvtool publish [-f|--force] [--rows 25|43|60] [--lang TAG] [DIR/]ID SITE
#include <ostream>

#include "kvtool/commands.hpp"
#include "kvtool/output_targets.hpp"
#include "toolkit/publish/publish.hpp"
#include "toolkit/tree/tree_model.hpp"

namespace vod::kvtool {

using namespace toolkit;
namespace {

// These ids tie the rows of the option table to the cases of the switch in publish_command.
enum : int { force_id, rows_id, lang_id };

}  // namespace

// Settles the whole command line before publish_application is called, so a usage error leaves the
// site folder untouched.
ExitStatus publish_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    // Each row gives the long name, the short letter or 0 for none, whether a value follows, and
    // the id.
    static constexpr CommandOption options[] = {
        {"force", 'f', false, force_id}, {"rows", 0, true, rows_id}, {"lang", 0, true, lang_id}};
    const SubcommandLine read = read_subcommand_line("publish", args, options, out, err);
    if (read.done) return *read.done;
    PublishOptions publish;
    // Every given option is checked, also one that a later entry overrides: of two valid --rows
    // the later in the list counts, but one bad value refuses the command.
    for (const GivenOption& given : read.line.options) {
        switch (given.id) {
            case force_id:
                publish.force = true;
                break;
            case rows_id:
                // Compared as text, so "025" is refused although it is the same number.
                if (given.value != "25" && given.value != "43" && given.value != "60")
                    return usage_error("publish", "--rows takes 25, 43 or 60", err);
                publish.rows = given.value;
                break;
            case lang_id:
                if (!valid_language_tag(given.value))
                    return usage_error("publish",
                                       "--lang takes a language tag, such as en or nb-NO", err);
                publish.lang = given.value;
                break;
            default:
                break;
        }
    }
    if (read.line.operands.size() != 2)
        return usage_error("publish", "name an application as [DIR/]ID and the folder to write",
                           err);
    const auto name = parse_application_name(read.line.operands[0]);
    if (!name) return usage_error("publish", application_name_error(read.line.operands[0]), err);
    const std::string& site = read.line.operands[1];
    // An empty name or "-" is caught here, before it can be used as a folder.
    if (const std::string problem = folder_operand_problem(site); !problem.empty())
        return usage_error("publish", problem, err);
    // Any result other than written is a failure; publish_application is handed err, and no
    // message is added here.
    if (publish_application(*name, site, publish, err) != SiteWrite::written)
        return ExitStatus::failed;
    // printable affects only what is shown; the site was published under the name as given.
    out << printable(name->id) << ": published in " << printable(site) << " (open "
        << printable(site) << "/index.html)\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
