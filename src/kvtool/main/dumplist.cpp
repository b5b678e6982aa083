// dumplist /SPAWNED ID: the second of the two print programs of "Print
// Hierarchy Info.".
#include "toolkit/tree/print_listing.hpp"

int main(int argc, char** argv) {
    return vod::toolkit::dumplist_main(std::vector<std::string>(argv + 1, argv + argc));
}
