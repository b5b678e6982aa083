#pragma once
// Reading a stream's file at a given offset, without moving the stream and
// without its buffer: one system call a read, straight into the caller's
// memory. For loaders that read large pieces of a file, seek back and read
// again (the picture loader): the stream's own buffering would split each
// read in two and drop its buffer at every seek.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace vod {

// Whether the stream has a file the reads below can reach (a stream in
// memory has none).
bool reads_at_offsets(std::FILE* file);

// Reads up to `count` bytes from `offset` of the stream's file into `to`;
// returns the bytes read, fewer at the end of the file or on an error.
std::size_t read_at(std::FILE* file, std::uint8_t* to, std::size_t count, std::int64_t offset);

// The length of the stream's file, or -1 when it cannot be taken.
std::int64_t file_length(std::FILE* file);

}  // namespace vod
