#pragma once
// The page's own code, from web/ at the top of the sources, built into
// kvtool byte for byte (cmake/web_files.cmake), so that a site is written
// from kvtool and the player alone: player.html is the template of a
// player's index.html, page.css its look, screen.js the screen a page of
// vod's programs shares, player.js the player's own page script.

#include <string_view>

namespace vod::toolkit {

extern const std::string_view web_player_html;
extern const std::string_view web_page_css;
extern const std::string_view web_screen_js;
extern const std::string_view web_player_js;
// data/icons/vod-48.png: the designer's icon.
extern const std::string_view web_vod_48_png;

}  // namespace vod::toolkit
