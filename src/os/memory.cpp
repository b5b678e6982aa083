/*
 * Hands out shared memory blocks and lets a fault plan make chosen requests fail. Allocating and
 * reallocating first pass allocation_permitted, which consults the active plan and then the size
 * limit; a refusal and a real std::bad_alloc reach the caller as the same null or false. The
 * remaining functions arm, clear and read that plan.
 */
#include "os/memory.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "os/faults.hpp"

namespace vod {
namespace {

// The plan of the running designer; a test helper that arms a plan when
// there is none would arm nothing, which must not pass unnoticed.
AllocationPlan& active_plan() {
    FaultInjection* faults = active_faults();
    if (faults == nullptr) {
        std::cerr << "vod: no active fault plan to arm\n";
        std::abort();
    }
    return faults->allocation;
}

}  // namespace

bool allocation_permitted(std::size_t size) {
    // The plan is asked before the limit is checked, so an oversized request still counts as a
    // call.
    if (FaultInjection* faults = active_faults(); faults && faults->allocation.fails(size))
        return false;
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

BlockPtr allocate_block_for_overwrite(std::size_t size) {
    if (!allocation_permitted(size)) return nullptr;
    try {
        return std::make_shared<Block>(size, Block::ForOverwrite{});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool Block::reallocate(std::size_t new_size) {
    if (!allocation_permitted(new_size)) return false;
    try {
        auto grown = std::make_unique<std::uint8_t[]>(new_size);
        // The new array is already zeroed, so growing from 4 to 10 bytes copies 4 and leaves 6
        // zeros. The old array is released only afterwards, which keeps the block intact if the
        // allocation throws.
        std::memcpy(grown.get(), bytes_.get(), std::min(size_, new_size));
        bytes_ = std::move(grown);
        size_ = new_size;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void fail_allocation_at(unsigned long n, bool every_after) {
    active_plan().fail_at(n, every_after);
}

void fail_allocation_of_size(std::size_t size, unsigned long nth) {
    active_plan().fail_of_size(size, nth);
}

void clear_allocation_failures() {
    // Clearing without a plan is harmless, so it does not abort as arming does.
    if (FaultInjection* faults = active_faults()) faults->allocation.clear();
}

unsigned long allocation_calls() {
    FaultInjection* faults = active_faults();
    return faults == nullptr ? 0 : faults->allocation.calls();
}

}  // namespace vod
