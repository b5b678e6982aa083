#pragma once
// What the player makes of a picture file, on every screen a page can show
// (640 pixels wide, 200, 350 or 480 high, 4 planes: 25, 43 and 60 rows), as
// the loader itself works it out (formats/pcx_loader.hpp):
//
// - An icon is loaded whole; one whose work block is larger than the
//   largest block the designer hands out is not drawn at all.
// - A picture item is shown at (0, 0), and the loader keeps only what the
//   screen shows of it: it never runs out of memory for the picture, and
//   stops reading once the last shown byte is decoded. The rest of the file
//   is never read, and a page need not carry it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vod::toolkit {

// Files a page carries whole above this size get a word: a page that has
// to fetch them is slow to come.
inline constexpr std::size_t large_page_file = std::size_t{16} << 20;  // 16 MiB

// The work block the player's icon loader would ask for, when it is more
// than the largest block it hands out (the icon is then not drawn); none
// when the icon fits, or when its header is short (the loader cannot read
// it and draws nothing either, for another reason).
[[nodiscard]] std::optional<std::int64_t> icon_beyond_memory(std::span<const std::uint8_t> file);

// How many bytes of a picture item the viewer reads, on any of the page's
// screens: the whole size unless a file cut there is shown exactly as the
// whole one on every screen (the same header, layout and kept image, byte
// for byte). The loader takes the file's length for the length of its data,
// so the cut is tried, not assumed.
[[nodiscard]] std::size_t picture_bytes_read(std::span<const std::uint8_t> file);

}  // namespace vod::toolkit
