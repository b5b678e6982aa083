#pragma once
// Field-by-field packing of little-endian records. The reader never reads
// past its bytes: a read beyond the end gives zeros and marks it short.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace vod {

class LittleEndianReader {
public:
    explicit LittleEndianReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::int16_t i16() { return static_cast<std::int16_t>(take(2)); }
    std::int32_t i32() { return static_cast<std::int32_t>(take(4)); }
    // A zero-terminated text in a field of `width` bytes; the bytes after the
    // terminator are skipped. A field with no terminator gives width - 1
    // characters, as the last byte belongs to the terminator.
    std::string text(std::size_t width);
    void skip(std::size_t n);
    bool short_read() const { return short_; }
    std::size_t offset() const { return offset_; }

private:
    std::uint32_t take(std::size_t n);
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool short_ = false;
};

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    void u8(std::uint8_t v) { put(v, 1); }
    void i16(std::int16_t v) { put(static_cast<std::uint16_t>(v), 2); }
    void i32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
    // Writes the text (cut to width - 1) and fills the rest of the field with 0.
    void text(const std::string& s, std::size_t width);
    std::size_t offset() const { return offset_; }

private:
    void put(std::uint32_t v, std::size_t n);
    std::span<std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace vod
