#pragma once
// A scripted Backend for driver tests: a queue of input events, the screens
// presented and the pointer calls. Like the script backend it can hand out
// one Type::none before each input. Running out of input throws
// InputUsedUp, so a wait that never ends fails its test instead of hanging.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "driver/backend.hpp"

namespace vod::testing_support {

struct InputUsedUp : std::runtime_error {
    InputUsedUp() : std::runtime_error("the test's input is used up while the driver waits") {}
};

class FakeBackend final : public Backend {
public:
    // Before each input: one Type::none, as the script backend gives.
    bool tick_before_input = false;
    // Called at every present, with the number of inputs handed out so far.
    std::function<void(const ScreenView&, int inputs_taken)> on_present;

    int presents = 0;
    int inputs_taken = 0;
    int ticks_given = 0;
    std::vector<bool> pointer_calls;  // show_pointer arguments, in order
    PixelPoint pointer{};

    void set_mode(int, int) override {}

    void present(const ScreenView& screen) override {
        ++presents;
        if (on_present) on_present(screen, inputs_taken);
    }

    InputEvent wait_input(int) override {
        if (queue_.empty()) throw InputUsedUp();
        if (tick_before_input && !tick_given_) {
            tick_given_ = true;
            ++ticks_given;
            return InputEvent{};
        }
        tick_given_ = false;
        InputEvent event = queue_.front();
        queue_.pop_front();
        ++inputs_taken;
        if (event.type != InputEvent::Type::key && event.type != InputEvent::Type::none)
            pointer = PixelPoint{event.x_px, event.y_px};
        return event;
    }

    void show_pointer(bool shown) override { pointer_calls.push_back(shown); }
    PixelPoint pointer_position() const override { return pointer; }

    // --- queueing input ------------------------------------------------------
    FakeBackend& key(std::uint8_t character, std::uint8_t scan, int times = 1) {
        for (int i = 0; i < times; ++i)
            queue_.push_back(InputEvent{InputEvent::Type::key, {character, scan}});
        return *this;
    }
    FakeBackend& key(KeyPair pair, int times = 1) { return key(pair.character, pair.scan, times); }
    FakeBackend& type(std::string_view text) {
        for (char c : text) key(static_cast<std::uint8_t>(c), 0x1E);
        return *this;
    }
    FakeBackend& press(int x_px, int y_px) {
        return pointer_event(InputEvent::Type::press, x_px, y_px);
    }
    FakeBackend& release(int x_px, int y_px) {
        return pointer_event(InputEvent::Type::release, x_px, y_px);
    }
    FakeBackend& click(int x_px, int y_px) { return press(x_px, y_px).release(x_px, y_px); }
    FakeBackend& move(int x_px, int y_px) {
        return pointer_event(InputEvent::Type::motion, x_px, y_px);
    }
    // The user closes the window.
    FakeBackend& close() {
        queue_.push_back(InputEvent{InputEvent::Type::close, {}, 0, 0});
        return *this;
    }
    FakeBackend& none() {
        queue_.push_back(InputEvent{});
        return *this;
    }
    bool used_up() const { return queue_.empty(); }

private:
    FakeBackend& pointer_event(InputEvent::Type type, int x_px, int y_px) {
        queue_.push_back(InputEvent{type, {}, x_px, y_px});
        return *this;
    }

    std::deque<InputEvent> queue_;
    bool tick_given_ = false;
};

}  // namespace vod::testing_support
