// kvtool: the command-line companion of the designer.
#include <iostream>

#include "kvtool/commands.hpp"
#include "os/environment.hpp"
#include "os/faults.hpp"

int main(int argc, char** argv) {
    // The faults a test plants reach kvtool's writes as they reach the
    // designer's (VOD_FAIL_FILE, VOD_KILL_AT).
    vod::FaultInjection faults;
    std::string fault_error;
    if (!faults.configure([](const char* name) { return vod::get_environment(name); },
                          fault_error)) {
        std::cerr << "kvtool: " << fault_error << "\n";
        return 2;
    }
    const vod::ActiveFaults active(faults);
    const vod::kvtool::Arguments args(argv + 1, argv + argc);
    const auto status = vod::kvtool::run_kvtool(args, std::cout, std::cerr);
    std::cout.flush();
    return static_cast<int>(status);
}
