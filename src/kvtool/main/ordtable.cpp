// ordtable ID: the first of the two print programs of "Print Hierarchy Info.".
#include "toolkit/tree/print_listing.hpp"

int main(int argc, char** argv) {
    return vod::toolkit::ordtable_main(std::vector<std::string>(argv + 1, argv + argc));
}
