// ordtable ID: the first of the two print programs of "Print Hierarchy Info.".
#include "kvtool/print_listing.hpp"

int main(int argc, char** argv) {
    return vod::kvtool::ordtable_main(std::vector<std::string>(argv + 1, argv + argc));
}
