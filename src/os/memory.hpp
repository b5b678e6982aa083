#pragma once
// Memory blocks for the screens: box save areas, list buffers, picture work
// buffers. Every block comes from allocate_block(), which a test can make
// fail at its N-th call (fail_allocation_at), so that every out-of-memory
// path can be reached. The environment setting VOD_FAIL_ALLOC does the same
// for a whole run of the designer: "N" fails the N-th call, "N+" that call
// and every later one, "size:B" every allocation of B bytes, "size:B#K" the K-th of them.
//
// A Block is shared: the screen that allocates it owns it, and the display
// driver only keeps a weak reference to the block named as its image buffer,
// so a block freed while still named simply reads as "no buffer".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vod {

class Block {
public:
    explicit Block(std::size_t size) : bytes_(size) {}
    std::size_t size() const { return bytes_.size(); }
    std::span<std::uint8_t> bytes() { return bytes_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    // Grows or shrinks the block, keeping its contents. Counts as an
    // allocation; on failure the block is unchanged and false is returned.
    bool reallocate(std::size_t new_size);

private:
    std::vector<std::uint8_t> bytes_;
};

using BlockPtr = std::shared_ptr<Block>;

// Returns a zero-filled block, or null when the allocation fails (real
// exhaustion, a size above the limit, or an injected failure).
BlockPtr allocate_block(std::size_t size);

// True when an allocation of `size` bytes may go ahead; counts as one call
// of the allocation function. For memory that is not a Block (the screen
// layer's tables grow through it).
bool allocation_permitted(std::size_t size);

// Makes the n-th call from now (1 = the next one) fail; 0 switches it off.
// With `every_after` set, that call and all later ones fail.
void fail_allocation_at(unsigned long n, bool every_after = false);

// Number of allocation calls made so far (for tests that look for the N-th).
unsigned long allocation_calls();

// Reads VOD_FAIL_ALLOC once at start-up.
void configure_allocation_from_environment();

// Makes allocations of exactly `size` bytes fail: the nth of them, or every
// one when nth is 0. This reaches the block of one screen whatever the
// allocations before it.
void fail_allocation_of_size(std::size_t size, unsigned long nth = 0);

// Switches every injected failure off.
void clear_allocation_failures();

// The largest block the designer hands out; larger requests fail like an
// exhausted heap rather than taking the machine's memory.
inline constexpr std::size_t max_block_size = std::size_t{1} << 30;

}  // namespace vod
