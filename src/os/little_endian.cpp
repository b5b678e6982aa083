/*
 * Packs and unpacks integers of up to four bytes, and fixed-width text, one byte at a time with
 * the lowest byte first. The reader and the writer each move an offset that runs on past the end
 * of their span, where bytes read as zero and bytes written are dropped.
 */
#include "os/little_endian.hpp"

namespace vod {

std::uint32_t LittleEndianReader::take(std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (offset_ < bytes_.size())
            v |= static_cast<std::uint32_t>(bytes_[offset_]) << (8 * i);
        else
            short_ = true;
        ++offset_;
    }
    return v;
}

std::string LittleEndianReader::text(std::size_t width) {
    std::string s;
    for (std::size_t i = 0; i < width; ++i) {
        std::uint8_t c = u8();
        if (c == 0 || i + 1 == width) {
            // Lands the offset on the end of the field: with width 8 and the zero at i = 2, 5
            // bytes are skipped.
            skip(width - i - 1);
            break;
        }
        s.push_back(static_cast<char>(c));
    }
    return s;
}

void LittleEndianReader::skip(std::size_t n) {
    offset_ += n;
    if (offset_ > bytes_.size()) short_ = true;
}

void LittleEndianWriter::put(std::uint32_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (offset_ < bytes_.size()) bytes_[offset_] = static_cast<std::uint8_t>(v >> (8 * i));
        ++offset_;
    }
}

void LittleEndianWriter::text(const std::string& s, std::size_t width) {
    if (width == 0) return;
    // Leaves room for at least one zero.
    const std::size_t n = std::min(s.size(), width - 1);
    for (std::size_t i = 0; i < width; ++i) put(i < n ? static_cast<std::uint8_t>(s[i]) : 0, 1);
}

}  // namespace vod
