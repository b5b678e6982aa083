#include "shell/derivation.hpp"

#include <array>
#include <string_view>

#include "context/application_change.hpp"
#include "driver/keys.hpp"
#include "os/directory.hpp"
#include "os/files.hpp"
#include "screen/button_codes.hpp"
#include "screen/dialogs.hpp"
#include "screen/screen_wait.hpp"
#include "shell/selection.hpp"

// Derivation copies an existing application's files (".kvv" always, ".kvh"
// and ".kvg" where the source has them) to files of the current ID. The
// copies are made directly on the file system; no command interpreter is
// involved, so an ID is never read as a command. The new ID's lock is taken
// before it is looked at and kept for the main menu that follows, so that
// no other designer opens it in between; the source is read as one
// version, whoever is changing it, and its pair is written together. IDs whose characters a DOS
// file name could not hold are still refused, as are path separators, so an
// ID always names a file of the current directory.

namespace vod {
namespace {

constexpr std::string_view press_escape = "(Press ESCAPE to continue.)";
constexpr std::string_view unable_to_copy = "Unable to copy file specifications.";

constexpr std::uint8_t code_escape_key = scan::escape;
constexpr std::uint8_t code_tab = scan::tab;
constexpr std::uint8_t code_continue = button_code::continue_button;
constexpr std::uint8_t code_search = 0x83;
constexpr std::uint8_t code_escape = button_code::escape_button;
constexpr std::uint8_t code_entry = 0xFF;

// Blanks, control characters, wildcards, the characters a command line reads
// as redirection, piping or separators, and both path separators.
bool allowed_in_file_name(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return false;
    return std::string_view(" \"*+,/:;<=>?[\\]|").find(static_cast<char>(c)) ==
           std::string_view::npos;
}

bool valid_file_name_id(const std::string& id) {
    for (char c : id)
        if (!allowed_in_file_name(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string cut_at_dot(const std::string& id) {
    return id.substr(0, id.find('.'));
}

bool id_taken(const std::string& id) {
    const std::string base = cut_at_dot(id);
    for (const char* extension : {".kvv", ".kvh", ".kvs", ".kvo"})
        if (file_exists_any_case(base + extension)) return true;
    return false;
}

void show(Designer& designer, const BlockPtr& buffer, std::string_view first,
          std::string_view second = " ") {
    message_box(designer.screen, caller(buffer), {first, second, press_escape});
}

bool source_exists(Designer& designer, const BlockPtr& buffer, const std::string& source) {
    if (!source.empty() && file_exists_any_case(source + ".kvv")) return true;
    show(designer, buffer, "Enter an existing application ID to derive ", "from.");
    return false;
}

// A file the source may lack: copied when it has content, made empty when
// it is empty, left alone when it is missing.
bool copy_optional_file(const std::string& from, const std::string& to) {
    if (!file_exists_any_case(from)) return true;
    const long long size = file_size(from);
    if (size < 0) return false;
    return size == 0 ? create_empty_file(to) : copy_file(from, to);
}

// The source's item and hierarchy files, read as one version, written as
// the target's together.
bool copy_pair(const std::string& source, const std::string& target) {
    ApplicationPair pair = read_application_pair("", source);
    if (pair.items.status != ReadStatus::read) return false;
    std::vector<FileSetEntry> entries{
        {target + ".kvv", StreamKind::item, std::move(pair.items.bytes), std::nullopt}};
    if (pair.hierarchy.status == ReadStatus::read)
        entries.push_back({target + ".kvh", StreamKind::hierarchy, std::move(pair.hierarchy.bytes),
                           std::nullopt});
    else if (pair.hierarchy.status != ReadStatus::missing)
        return false;
    return change_files_together("", application_change_record(target), entries).status ==
           FileSetStatus::changed;
}

// The new ID's lock, taken for the copy and kept for the main menu that
// follows; false, with the reason shown, when another has the ID open.
bool take_target(Designer& designer, const BlockPtr& buffer, const std::string& target) {
    const LockOutcome lock = designer.application_lock.take("", target, LockHolder::designer);
    switch (lock.status) {
        case LockStatus::held:
            break;
        case LockStatus::in_use:
            message_box(designer.screen, caller(buffer),
                        {"This application is open in another", "designer.",
                         "Press ESCAPE to reenter the application ID."});
            return false;
        case LockStatus::cannot_lock:
            show(designer, buffer, unable_to_copy);
            return false;
    }
    // Taken by another since the ID was first looked at.
    if (id_taken(target)) {
        designer.application_lock.release();
        show(designer, buffer, "This ID already exists.");
        return false;
    }
    return true;
}

bool copy_application_files(Designer& designer, const BlockPtr& buffer, const std::string& source,
                            const std::string& target) {
    ScreenLayer& screen = designer.screen;
    Driver& d = designer.driver;
    const Geometry& g = screen.geometry;
    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 26) * g.P * 56);
    if (!block) {
        out_of_memory_dialog(screen, caller(buffer));
        return false;
    }
    const CellBox box = message_box_geometry(g);
    d.set_image_buffer(block);
    d.open_notice_box(box);
    d.write_text(g.middle_row() - 1, 23, "Copying file specifications.");
    d.write_text(g.middle_row(), 23, " ");
    d.write_text(g.middle_row() + 1, 23, "Please wait.");

    if (!valid_file_name_id(source) || !valid_file_name_id(target)) {
        d.close_box(box);
        d.set_image_buffer(buffer);
        show(designer, buffer, unable_to_copy);
        return false;
    }
    const bool copied =
        copy_pair(source, target) && copy_optional_file(source + ".kvg", target + ".kvg");
    d.close_box(box);
    if (!copied) {
        // With no interpreter to start, the only failure left is the copy
        // itself; it is reported in the same box.
        d.open_message_box(box);
        d.write_text(g.middle_row() - 1, 23, unable_to_copy);
        d.write_text(g.middle_row(), 23, " ");
        d.write_text(g.middle_row() + 1, 23, press_escape);
        run_escape_button(screen);
        d.close_box(box);
    }
    d.set_image_buffer(buffer);
    return copied;
}

bool copies_verified(Designer& designer, const BlockPtr& buffer, const std::string& source,
                     const std::string& target) {
    const bool verified =
        file_exists_any_case(target + ".kvv") &&
        (!file_exists_any_case(source + ".kvh") || file_exists_any_case(target + ".kvh"));
    if (!verified) show(designer, buffer, unable_to_copy);
    return verified;
}

}  // namespace

Derivation derive_application(Designer& designer, const BlockPtr& caller_buffer) {
    ScreenLayer& screen = designer.screen;
    Driver& d = designer.driver;
    const Geometry& g = screen.geometry;
    const std::string& target = designer.application_id;

    if (target.empty()) {
        show(designer, caller_buffer, "Enter an ID for your derived application.");
        return Derivation::not_made;
    }
    if (id_taken(target)) {
        show(designer, caller_buffer, "This ID already exists.");
        return Derivation::not_made;
    }

    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 10) * g.P * 40);
    if (!block) {
        out_of_memory_dialog(screen, caller(caller_buffer));
        return Derivation::not_made;
    }
    const int entry_row = g.middle_row() + 6;
    const CellBox box{g.middle_row() + 4, 5, g.C - 10, 5};
    const PixelRect entry_frame{screen.pixel(26) - 1, screen.pixel(entry_row) - 2,
                                screen.pixel(35) + 1, screen.pixel(entry_row + 1) + 1};
    d.set_image_buffer(block);
    d.open_panel(box);
    d.write_text_second_style(entry_row, 7, "ID to derive from:");
    d.draw_frame(entry_frame);

    static constexpr BarButton bar[] = {
        {" Search ", code_search}, {"Continue", code_continue}, {" Escape ", code_escape}};
    std::string source;
    bool field_mode = false;
    int pending = code_search;  // the applications list opens at once
    Derivation result = Derivation::not_made;
    for (bool done = false; !done;) {
        int code = pending;
        pending = 0;
        if (code == 0) {
            const WaitArea entry_area{entry_frame, code_entry, false};
            WaitPlan plan;
            plan.bar = bar;
            plan.focus_first = true;
            plan.areas = std::span<const WaitArea>(&entry_area, 1);
            plan.focus = field_mode ? WaitFocus::rest : WaitFocus::bar;
            plan.rest = entry_wait(entry_row, 26, 34, source, 0, 3);
            code = wait_for_command(screen, plan).code;
        }

        switch (code) {
            case code_escape_key:
            case code_escape:
                done = true;
                break;
            case code_tab:
                field_mode = !field_mode;
                break;
            case code_entry:
                field_mode = true;
                break;
            case code_search:
                pick_application(designer, source);
                d.clear_area(entry_row, 26, 9, 1);
                if (!field_mode) d.write_text(entry_row, 26, source);
                break;
            case code_continue:
                if (source_exists(designer, block, source) &&
                    take_target(designer, block, target)) {
                    if (copy_application_files(designer, block, source, target) &&
                        copies_verified(designer, block, source, target)) {
                        result = Derivation::made;
                        done = true;
                    } else {
                        designer.application_lock.release();
                    }
                }
                break;
            default:
                break;
        }
    }

    d.close_box(box);
    d.set_image_buffer(caller_buffer);
    return result;
}

}  // namespace vod
