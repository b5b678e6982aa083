#pragma once
// Memory blocks for the screens: box save areas, list buffers, picture work
// buffers. Every block comes from allocate_block(), which the allocation
// plan of the active fault injection (os/faults.hpp, VOD_FAIL_ALLOC) can
// make fail, so that every out-of-memory path can be reached.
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
    // Zero-filled.
    explicit Block(std::size_t size)
        : bytes_(std::make_unique<std::uint8_t[]>(size)), size_(size) {}
    // With whatever bytes the memory held: for a caller that writes every
    // byte it later reads.
    struct ForOverwrite {};
    Block(std::size_t size, ForOverwrite) : bytes_(new std::uint8_t[size]), size_(size) {}

    std::size_t size() const { return size_; }
    std::span<std::uint8_t> bytes() { return {bytes_.get(), size_}; }
    std::span<const std::uint8_t> bytes() const { return {bytes_.get(), size_}; }
    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }

    // Grows or shrinks the block, keeping its contents (bytes added are 0).
    // Counts as an allocation; on failure the block is unchanged and false
    // is returned.
    bool reallocate(std::size_t new_size);

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

using BlockPtr = std::shared_ptr<Block>;

// Returns a zero-filled block, or null when the allocation fails (real
// exhaustion, a size above the limit, or an injected failure).
BlockPtr allocate_block(std::size_t size);
// The same without the zero fill, for a block whose every byte is written
// before it is read (a picture's work block: filling it first would write
// megabytes for nothing).
BlockPtr allocate_block_for_overwrite(std::size_t size);

// True when an allocation of `size` bytes may go ahead; counts as one call
// of the allocation function. For memory that is not a Block (the screen
// layer's tables grow through it).
bool allocation_permitted(std::size_t size);

// Shorthands for tests, on the allocation plan of the active fault
// injection (os/faults.hpp). Arming a plan when none is active ends the
// program: the test would otherwise pass without its failure.
void fail_allocation_at(unsigned long n, bool every_after = false);
void fail_allocation_of_size(std::size_t size, unsigned long nth = 0);
void clear_allocation_failures();
// Allocation calls the active plan has counted (0 without one).
unsigned long allocation_calls();

// The largest block the designer hands out; larger requests fail like an
// exhausted heap rather than taking the machine's memory.
inline constexpr std::size_t max_block_size = std::size_t{1} << 30;

}  // namespace vod
