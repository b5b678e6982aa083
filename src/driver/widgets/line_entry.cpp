/*
 * Edits one line of text key by key and answers each input with keep, redraw or end. Characters
 * and editing keys take separate paths, and both switch the cursor back on, so a redraw is due if
 * it was blinked off even when the text stays the same. The cursor stays between 0 and the text's
 * length, which the insert and erase calls rely on.
 */
#include "driver/widgets/line_entry.hpp"

#include <algorithm>

namespace vod {

LineEntry::LineEntry(std::string text, int capacity)
    : text_(std::move(text)), capacity_(std::max(capacity, 0)) {
    // The cut comes before the cursor is placed, so the cursor starts within the capacity. A
    // negative capacity has become 0, which leaves an empty text.
    if (static_cast<int>(text_.size()) > capacity_)
        text_.resize(static_cast<std::size_t>(capacity_));
    cursor_ = static_cast<int>(text_.size());
}

Step LineEntry::finish(int code) {
    ended_ = true;
    cursor_shown_ = false;
    return Step::end(code);
}

Step LineEntry::apply(const WaitInput& input) {
    if (ended_) return Step::keep();
    switch (input.type) {
        case WaitInput::Type::tick:
            if (!input.blink) return Step::keep();
            cursor_shown_ = !cursor_shown_;
            return Step::redraw();
        case WaitInput::Type::hot_key:
            return finish(input.key.scan);
        case WaitInput::Type::area:
            return finish(input.area_code);
        case WaitInput::Type::key:
            return apply_key(input.key);
        case WaitInput::Type::press:
        case WaitInput::Type::motion:
            return Step::keep();
    }
    return Step::keep();
}

Step LineEntry::type_character(char character) {
    const auto at = static_cast<std::size_t>(cursor_);
    const int length = static_cast<int>(text_.size());
    // Overwriting keeps the length, so it works in a full text too. At the end there is nothing to
    // overwrite and the character is inserted: with capacity 5 and "hello", typing at cursor 2
    // replaces the "l", at cursor 5 it is refused.
    if (overwrite_ && cursor_ < length) {
        text_[at] = character;
    } else {
        if (length >= capacity_) return Step::keep();
        text_.insert(at, 1, character);
    }
    ++cursor_;
    return Step::redraw();
}

Step LineEntry::apply_key(KeyPair key) {
    // The character is tested before the scan code, so a key that carries a printable character
    // types it whatever its scan code. Enter, Tab, Escape and Backspace give control characters
    // below 20h and go on to the switch.
    if (key.character >= 0x20 && key.character <= 0xFE) {
        const bool was_shown = cursor_shown_;
        cursor_shown_ = true;
        const Step typed = type_character(static_cast<char>(key.character));
        // A full text refuses the character, but a cursor that was blinked off has just come back
        // and must still be drawn.
        return was_shown ? typed : Step::redraw();
    }
    const int length = static_cast<int>(text_.size());
    const int old_cursor = cursor_;
    const std::size_t old_length = text_.size();
    const bool old_mode = overwrite_;
    const bool was_shown = cursor_shown_;
    switch (key.scan) {
        case scan::enter:
        case scan::tab:
        case scan::escape:
            return finish(key.scan);
        case scan::left:
            cursor_ = std::max(cursor_ - 1, 0);
            break;
        case scan::right:
            cursor_ = std::min(cursor_ + 1, length);
            break;
        case scan::home:
            cursor_ = 0;
            break;
        case scan::end:
            cursor_ = length;
            break;
        case scan::backspace:
            if (cursor_ > 0) {
                // The cursor steps back first and then marks the character to remove, which was
                // the one before it.
                --cursor_;
                text_.erase(static_cast<std::size_t>(cursor_), 1);
            }
            break;
        case scan::del:
            if (cursor_ < length) text_.erase(static_cast<std::size_t>(cursor_), 1);
            break;
        case scan::insert:
            overwrite_ = !overwrite_;
            break;
        default:
            return Step::keep();
    }
    cursor_shown_ = true;
    // Comparing lengths is enough to notice an edit, as the keys handled here remove characters
    // but never replace one. Delete shows only in the length, since the cursor stays put.
    const bool changed =
        cursor_ != old_cursor || text_.size() != old_length || overwrite_ != old_mode || !was_shown;
    return changed ? Step::redraw() : Step::keep();
}

}  // namespace vod
