#pragma once
// Texts put into the pages kvtool writes (the tree page, the published
// page): & < > " ' as HTML references, and bytes as base64 for data:
// addresses and packed files.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vod::toolkit {

std::string html_escaped(std::string_view text);
std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace vod::toolkit
