#pragma once
// One of vod's programs run in a page: the rows the page asks for, and the
// run itself on the page backend, with the fonts that come with the
// program (/fonts). The backend, and every callback the page has into it,
// is gone when the run returns; a failure is told on the error stream,
// which the page shows. The page's memory is measured through
// vod_page_heap_used (the bytes allocated now).

#include <functional>
#include <string>

#include "driver/driver.hpp"

namespace vod {

// 25, 43 or 60 rows as the page's argument names them; 60 otherwise.
[[nodiscard]] ScreenRows page_rows(const std::string& text);

// Runs `program` on a driver of `rows` on the page backend; its exit status.
[[nodiscard]] int run_in_page(ScreenRows rows, const std::function<int(Driver&)>& program);

}  // namespace vod
