#include "os/memory.hpp"

#include <cstdlib>
#include <new>
#include <string>

namespace vod {
namespace {

struct FailurePlan {
    unsigned long calls = 0;
    unsigned long fail_at = 0;  // absolute call number, 0 = never
    bool every_after = false;
    bool size_armed = false;
    std::size_t fail_size = 0;   // allocations of this size fail
    unsigned long size_nth = 0;  // only the n-th of them, 0 = every one
    unsigned long size_calls = 0;
};

FailurePlan& plan() {
    static FailurePlan p;
    return p;
}

// Counts the call and says whether it is one that must fail.
bool injected_failure() {
    FailurePlan& p = plan();
    ++p.calls;
    if (p.fail_at == 0) return false;
    if (p.calls == p.fail_at) return true;
    return p.every_after && p.calls > p.fail_at;
}

}  // namespace

bool allocation_permitted(std::size_t size) {
    if (injected_failure()) return false;
    FailurePlan& p = plan();
    if (p.size_armed && size == p.fail_size) {
        ++p.size_calls;
        if (p.size_nth == 0 || p.size_calls == p.size_nth) return false;
    }
    return size <= max_block_size;
}

BlockPtr allocate_block(std::size_t size) {
    if (!allocation_permitted(size)) return nullptr;
    try {
        return std::make_shared<Block>(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool Block::reallocate(std::size_t new_size) {
    if (!allocation_permitted(new_size)) return false;
    try {
        bytes_.resize(new_size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void fail_allocation_at(unsigned long n, bool every_after) {
    FailurePlan& p = plan();
    p.fail_at = n == 0 ? 0 : p.calls + n;
    p.every_after = every_after;
}

void fail_allocation_of_size(std::size_t size, unsigned long nth) {
    FailurePlan& p = plan();
    p.size_armed = true;
    p.fail_size = size;
    p.size_nth = nth;
    p.size_calls = 0;
}

void clear_allocation_failures() {
    FailurePlan& p = plan();
    p.fail_at = 0;
    p.every_after = false;
    p.size_armed = false;
}

unsigned long allocation_calls() {
    return plan().calls;
}

void configure_allocation_from_environment() {
    const char* value = std::getenv("VOD_FAIL_ALLOC");
    if (value == nullptr || *value == '\0') return;
    char* end = nullptr;
    if (std::string(value).rfind("size:", 0) == 0) {
        const std::size_t size = std::strtoul(value + 5, &end, 10);
        const unsigned long nth =
            (end != nullptr && *end == '#') ? std::strtoul(end + 1, nullptr, 10) : 0;
        fail_allocation_of_size(size, nth);
        return;
    }
    unsigned long n = std::strtoul(value, &end, 10);
    if (end != nullptr && *end == '+')
        fail_allocation_at(n, true);
    else
        fail_allocation_at(n);
}

}  // namespace vod
