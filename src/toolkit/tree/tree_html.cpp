/*
 * Builds the whole page in one string by walking the tree depth first. run writes the head and the
 * Main Screen entry, nodes writes one list for a level and calls itself for the called items, and
 * screen draws an SVG under a viewable item that is present. screen gets its picture from
 * picture_png, which asks the lookup once for a path and remembers the result, along with the
 * reason when the picture lies outside.
 */
#include "toolkit/tree/tree_html.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "formats/item_path.hpp"
#include "toolkit/tree/html_text.hpp"
#include "toolkit/tree/tree_text.hpp"

namespace vod::toolkit {
namespace {

// The coordinate space of hotspots and pictures. The SVG shows it at half size, since its viewBox
// has these measures and its width and height are 320 and 240.
constexpr int screen_width = 640;
constexpr int screen_height = 480;

// nodes makes the kind- class names from what kind_word returns, so the colour rules here must
// follow any change to those words.
constexpr const char* style = R"(body { font-family: sans-serif; margin: 1.5em; color: #111; }
h1 { font-size: 1.3em; }
ul.tree, ul.tree ul { list-style: none; padding-left: 1.6em; border-left: 1px dotted #999; }
ul.tree { border-left: none; padding-left: 0; }
li { margin: 0.3em 0; }
.line { font-family: monospace; white-space: pre; }
.kind { display: inline-block; min-width: 5em; font-weight: bold; }
.kind-item { color: #05608a; } .kind-menu { color: #2a7a1b; } .kind-program { color: #8a3b05; }
svg.screen { display: block; margin: 0.3em 0 0.6em 0; border: 1px solid #444; background: #000; }
svg.screen image { image-rendering: pixelated; }
svg.screen rect.hotspot { fill: rgba(255, 255, 0, 0.15); stroke: #ff0; stroke-width: 2; }
svg.screen text { fill: #ff0; font: bold 16px sans-serif; paint-order: stroke; stroke: #000; stroke-width: 3px; }
svg.screen rect.blank { fill: #222; }
p.note { color: #666; }
)";

std::string number(int v) {
    return std::to_string(v);
}

class PageWriter {
public:
    PageWriter(const PictureLookup& pictures) : pictures_(pictures) {}

    std::string run(const HierarchyTree& tree, const std::string& id) {
        out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
        out_ += "<title>" + html_escaped(id) + ": item hierarchy</title>\n<style>\n";
        out_ += style;
        out_ += "</style>\n</head>\n<body>\n";
        out_ += "<h1>" + html_escaped(id) + ": item hierarchy</h1>\n";
        out_ += "<ul class=\"tree\">\n<li><span class=\"line\">Main Screen</span>\n";
        nodes(tree.called);
        out_ += "</li>\n</ul>\n";
        if (tree.outside > 0)
            out_ += "<p class=\"note\">" + number(static_cast<int>(tree.outside)) +
                    " live records are not in the tree (kvtool check tells why).</p>\n";
        out_ += "</body>\n</html>\n";
        // The page is a member, so without the move it would be copied. Afterwards the string is
        // used up, and a PageWriter serves for one run only.
        return std::move(out_);
    }

private:
    // An empty list writes nothing, which also ends the recursion at an item that calls nothing.
    // The inner list belongs inside the entry of its caller, so that entry is closed only after
    // the recursive call.
    void nodes(const std::vector<TreeNode>& list) {
        if (list.empty()) return;
        out_ += "<ul>\n";
        for (const TreeNode& n : list) {
            out_ += "<li><span class=\"line\"><span class=\"kind kind-" +
                    std::string(kind_word(n.kind)) + "\">" + number(n.position) + " " +
                    kind_word(n.kind) + "</span> ";
            std::string rest = node_line(n);
            // The line without its position and kind, which lead it.
            const std::size_t name_at = rest.find('"');
            out_ += html_escaped(name_at == std::string::npos ? rest : rest.substr(name_at));
            out_ += "</span>\n";
            if (n.kind == NodeKind::viewable_item && n.item == ItemState::present) screen(n);
            nodes(n.called);
            out_ += "</li>\n";
        }
        out_ += "</ul>\n";
    }

    // The calling item's screen with the hotspots of its called items.
    void screen(const TreeNode& n) {
        // The lookup is asked only for picture paths; any other item goes on without a picture and
        // can get the blank screen. This must come before the search in outside_, which
        // picture_png fills.
        const std::optional<std::string> picture =
            is_picture_path(n.item_path) ? picture_png(n.item_path) : std::nullopt;
        if (const auto at = outside_.find(n.item_path);
            is_picture_path(n.item_path) && at != outside_.end())
            out_ += "<p class=\"outside\">" + html_escaped(printable(n.item_path)) + " " +
                    at->second + ": not shown</p>\n";
        const bool any_hotspot = std::any_of(n.called.begin(), n.called.end(),
                                             [](const TreeNode& c) { return !c.hotspot.none(); });
        // With neither a picture nor a hotspot there is nothing to draw. A picture that lies
        // outside still gets a blank screen if a called item has a hotspot.
        if (!picture && !any_hotspot) return;
        out_ += "<svg class=\"screen\" width=\"320\" height=\"240\" viewBox=\"0 0 " +
                number(screen_width) + " " + number(screen_height) + "\">\n";
        // Drawn before the hotspots, since SVG paints later elements on top. The blank rectangle
        // has the screen size as literal numbers, so a change of the two constants has to be made
        // here too.
        if (picture)
            out_ += *picture;
        else
            out_ += "<rect class=\"blank\" x=\"0\" y=\"0\" width=\"640\" height=\"480\"/>\n";
        for (const TreeNode& c : n.called) {
            if (c.hotspot.none()) continue;
            // The corners may be stored in either order, and SVG takes no negative width or
            // height, so they are sorted first.
            const int left = std::min(c.hotspot.left, c.hotspot.right);
            const int right = std::max(c.hotspot.left, c.hotspot.right);
            const int top = std::min(c.hotspot.top, c.hotspot.bottom);
            const int bottom = std::max(c.hotspot.top, c.hotspot.bottom);
            // Both edges belong to the hotspot, hence the added one: left 10 and right 109 give a
            // width of 100.
            out_ += "<rect class=\"hotspot\" x=\"" + number(left) + "\" y=\"" + number(top) +
                    "\" width=\"" + number(right - left + 1) + "\" height=\"" +
                    number(bottom - top + 1) + "\"><title>" + number(c.position) + " " +
                    html_escaped(printable(c.name)) + "</title></rect>\n";
            // The y of an SVG text is its baseline, so the 16-pixel number has to be set down by
            // 18 to stand inside the top edge.
            out_ += "<text x=\"" + number(left + 4) + "\" y=\"" + number(top + 18) + "\">" +
                    number(c.position) + "</text>\n";
        }
        out_ += "</svg>\n";
    }

    // Returns the finished image element for a path, or none. Failures are cached too, so a path
    // used by several items is looked up and encoded at most once.
    std::optional<std::string> picture_png(const std::string& path) {
        if (const auto at = cache_.find(path); at != cache_.end()) return at->second;
        std::optional<std::string> element;
        const FoundPicture found = pictures_(path);
        // Kept apart from the cache because the cached element is empty for an unreadable picture
        // as well; only an entry here makes screen write the note.
        if (found.outside)
            outside_.emplace(
                path, found.why.empty() ? "lies outside the application's folder" : found.why);
        if (const auto& picture = found.picture) {
            const auto png = encode_png(picture_rgb(*picture), picture->width, picture->height);
            // An empty encoding counts as no picture, so that no image element without data gets
            // on the page.
            if (!png.empty())
                element = "<image x=\"0\" y=\"0\" width=\"" + number(picture->width) +
                          "\" height=\"" + number(picture->height) +
                          "\" href=\"data:image/png;base64," + base64(png) + "\"/>\n";
        }
        cache_[path] = element;
        return element;
    }

    // Held by reference: the lookup must live as long as the writer, which tree_html ensures by
    // using a temporary within one call.
    const PictureLookup& pictures_;
    std::map<std::string, std::optional<std::string>> cache_;
    std::map<std::string, std::string> outside_;  // path -> why
    std::string out_;
};

}  // namespace

// Each call has a writer of its own, so pictures and reasons cached for one page are not carried
// into the next.
std::string tree_html(const HierarchyTree& tree, const std::string& id,
                      const PictureLookup& pictures) {
    return PageWriter(pictures).run(tree, id);
}

}  // namespace vod::toolkit
