#include "os/file_arrival.hpp"

namespace vod {
namespace {

ArrivalWait arrival_wait = nullptr;

}  // namespace

void set_arrival_wait(ArrivalWait wait) {
    arrival_wait = wait;
}

void wait_for_arrival(const std::string& path) {
    if (arrival_wait != nullptr) arrival_wait(path.c_str());
}

}  // namespace vod
