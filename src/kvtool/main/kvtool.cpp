// kvtool: the command-line companion of the designer.
#include <iostream>

#include "kvtool/commands.hpp"

int main(int argc, char** argv) {
    const vod::kvtool::Arguments args(argv + 1, argv + argc);
    const auto status = vod::kvtool::run_kvtool(args, std::cout, std::cerr);
    std::cout.flush();
    return static_cast<int>(status);
}
