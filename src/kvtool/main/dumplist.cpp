// dumplist /SPAWNED ID: the second of the two print programs of "Print
// Hierarchy Info.".
#include "kvtool/print_listing.hpp"

int main(int argc, char** argv) {
    return vod::kvtool::dumplist_main(std::vector<std::string>(argv + 1, argv + argc));
}
