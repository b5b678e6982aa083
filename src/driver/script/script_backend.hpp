#pragma once
// The headless backend: no display at all, the input comes from a script.
// Every present keeps a copy of the screen; every wait runs the script's
// checks on that copy up to the next input command (see script.hpp). Before
// each scripted input event, wait_input returns exactly one Type::none, so a
// wait callback runs the same number of times in every run. It never sleeps.

#include <memory>
#include <ostream>
#include <string>

#include "driver/backend.hpp"
#include "driver/script.hpp"
#include "driver/script_feed.hpp"

namespace vod {

class ScriptBackend final : public Backend {
public:
    ScriptBackend(Script script, std::ostream& diagnostics);

    void set_mode(int width_px, int height_px) override;
    void present(const ScreenView& screen) override;
    InputEvent wait_input(int timeout_ms) override;
    void show_pointer(bool shown) override { pointer_shown_ = shown; }
    PixelPoint pointer_position() const override { return pointer_; }
    // Recorded; the checks see the title that was presented with the screen.
    void set_title(std::string_view title) override { title_ = std::string(title); }
    // A Ctrl+C that is the script's next command; without it, the time passes.
    bool interrupt_requested(int timeout_ms) override;

    bool pointer_shown() const { return pointer_shown_; }
    const std::string& title() const { return title_; }

private:
    ShownScreen shown_;
    ScriptFeed feed_;
    bool pointer_shown_ = false;
    PixelPoint pointer_{};
    std::string title_ = "vod";
};

// The backend for the script file at `script_path`, with messages going to
// the standard error stream; null, with the reason in `error`, when the file
// cannot be read or holds mistakes.
std::unique_ptr<Backend> make_script_backend(const std::string& script_path, std::string& error);

}  // namespace vod
