#pragma once
// The state the designer's subsystems share, passed by reference: the screen
// layer (geometry, hot keys, pointing areas), the application ID, the parts
// of the designer's own path, the saved driver state, the application's three
// streams and their names, and the shared records.

#include <array>
#include <string>

#include "context/hierarchy_editing.hpp"
#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"
#include "driver/driver.hpp"
#include "os/application_lock.hpp"
#include "os/process.hpp"
#include "os/streams.hpp"
#include "screen/screen_layer.hpp"

namespace vod {

// The designer's own colour settings (its screen on blue) and mode byte.
inline constexpr ColourSettings designer_colours =
    with_screen_attribute(start_colours, blue_screen_bright_text);
inline constexpr std::uint8_t designer_mode_byte = 0;

struct Designer {
    explicit Designer(Driver& d) : driver(d), screen(d) {}

    Driver& driver;
    ScreenLayer screen;

    ProgramPath program{};
    std::string application_id;
    bool spawned = false;
    // Started to open the application ID at once (vod --open FILE): the ID
    // box goes on as if the ID had been typed and "Continue" chosen.
    bool open_at_start = false;
    ColourSettings saved_colours{};
    std::uint8_t saved_mode_byte = 0;

    // The application's files, named when the main menu starts.
    std::string item_file_name;
    std::string hierarchy_file_name;
    std::string application_file_name;
    Stream item_stream{StreamKind::item};
    Stream hierarchy_stream{StreamKind::hierarchy};
    Stream application_stream{StreamKind::application};
    bool items_present = false;
    bool hierarchy_present = false;
    // Held from "Continue" until the designer leaves the application.
    ApplicationLock application_lock;

    ItemRecord current_item_record{};
    HierarchyRecord calling_item_record{};
    // The called items of the level being edited; the definition, deletion
    // and hotspot screens work on the selected slot (-1: none).
    std::array<HierarchyRecord, 35> called_item_table{};
    int selected_slot = -1;
    // What the hierarchy's file operations keep besides.
    HierarchyEditing hierarchy;

    // The application's three files with their streams, in the order they
    // are opened: the viewable item file, the hierarchy file, the
    // application file (the order of the reopen-failure kinds 0, 1, 2).
    struct ApplicationFile {
        Stream& stream;
        const std::string& name;
    };
    std::array<ApplicationFile, 3> application_files();

    // Closes every open application stream; returns how many were closed.
    int close_application_streams();
};

}  // namespace vod
