#pragma once
// The line entry as a pure state machine over its text. Printable characters
// (20h..FEh) go in at the cursor, inserted or, in overwrite mode, written over
// the character there; Left, Right, Home and End move the cursor; Backspace
// and Delete remove; Insert switches between the two modes. The text never
// grows past the capacity. Enter, Tab, Escape, every listed hot key (checked
// before the entry's own keys) and every chosen pointing area end the entry;
// the code is the scan code or the area code. The cursor starts at the end of
// the text, is shown again after every key and blinks on blink ticks; it is
// hidden once the entry has ended.

#include <string>

#include "driver/widgets/wait_loop.hpp"

namespace vod {

class LineEntry {
public:
    // A text longer than the capacity is cut to it.
    LineEntry(std::string text, int capacity);

    Step apply(const WaitInput& input);

    const std::string& text() const { return text_; }
    int capacity() const { return capacity_; }
    int cursor() const { return cursor_; }  // 0..length
    bool overwrite() const { return overwrite_; }
    bool cursor_shown() const { return cursor_shown_; }
    bool ended() const { return ended_; }

private:
    Step apply_key(KeyPair key);
    Step type_character(char character);
    Step finish(int code);

    std::string text_;
    int capacity_ = 0;
    int cursor_ = 0;
    bool overwrite_ = false;
    bool cursor_shown_ = true;
    bool ended_ = false;
};

}  // namespace vod
