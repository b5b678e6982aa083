/*
 * Takes the display over and gives it back, with the designer's state carrying what the end needs
 * from the start. A spawned designer skips the calls that would set up the screen anew.
 */
#include "context/display_session.hpp"

#include <cerrno>
#include <cstring>

namespace vod {

std::optional<int> prepare_area_list(Designer& d, std::ostream& err) {
    if (d.screen.allocate_area_list()) return std::nullopt;
    // A failed allocation need not set errno, and 0 as exit status would read as success.
    if (errno == 0) errno = ENOMEM;
    // Copied first, since the output below may change errno.
    const int error = errno;
    err << "vod: " << std::strerror(error) << "\n"
        << "Not enough memory to execute program.\n";
    return error;
}

void start_designer_display(Designer& d) {
    Driver& driver = d.driver;
    if (!d.spawned) {
        driver.start_display();
        driver.select_graphics_mode(0);
    }
    d.screen.query_geometry();
    // Read before set_colours below, or the end would give back the designer's own colours.
    d.saved_colours = driver.read_colours();
    d.saved_mode_byte = driver.read_mode_byte();
    if (!d.spawned) {
        driver.reset_text_cursor(0);
        driver.set_border_colour(0, 0);
    }
    d.screen.hand_hot_key_table();
    d.screen.register_pointing_areas();
    driver.input_start();
    d.screen.button_width = 8;
    if (!d.spawned) driver.reset_pointer(0);
    driver.set_colours(designer_colours);
    driver.set_mode_byte(designer_mode_byte);
    driver.clear_rows(0);
}

void end_designer_display(Designer& d) {
    d.screen.drop_pointing_areas();
    d.screen.free_area_list();
    d.driver.input_end();
    d.driver.set_colours(d.saved_colours);
    d.driver.end_display();
}

}  // namespace vod
