#pragma once
// A designer on 25 or 60 rows driven by a script, with the real font, on an
// item file and a hierarchy file in a scratch folder (made current): for
// the tests that run the definition, conversion and deletion screens the
// way a user does, and look at the slot and at both files afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "context/hierarchy_file.hpp"
#include "context/item_record.hpp"
#include "designer_rig.hpp"
#include "driver/font.hpp"
#include "driver/script/script_backend.hpp"
#include "hierarchy/editor_screen.hpp"
#include "hierarchy_files.hpp"

namespace vod::testing_support {

// Items 1 to `count`, live, each with the given count of references.
inline Bytes item_file(const std::vector<std::int32_t>& counts) {
    Bytes bytes;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        ItemRecord r;
        r.item_number = static_cast<std::int32_t>(i + 1);
        r.item_path = "ITEM" + std::to_string(i + 1) + ".TXT";
        r.button_text = "Item " + std::to_string(i + 1);
        r.reference_count = counts[i];
        const auto packed = r.pack();
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    return bytes;
}

inline std::int32_t reference_count_of(const Bytes& items, std::int32_t number) {
    std::array<std::uint8_t, ItemRecord::size> record{};
    const std::size_t at = static_cast<std::size_t>(number - 1) * ItemRecord::size;
    if (at + ItemRecord::size > items.size()) return -999;
    std::copy_n(items.begin() + static_cast<long>(at), ItemRecord::size, record.begin());
    return ItemRecord::unpack(record).reference_count;
}

class ScriptedHierarchy {
public:
    // With `folder` the files are in the current directory as it is.
    enum class Folder { own, current };
    explicit ScriptedHierarchy(const std::string& script_text, ScreenRows rows = ScreenRows::rows25,
                               Folder folder = Folder::own) {
        if (folder == Folder::own) folder_ = std::make_unique<ScratchFolder>("vod-hier-screen");
        std::string error;
        auto script = parse_script(script_text, "test", error);
        EXPECT_TRUE(script) << error;
        backend_ = std::make_unique<ScriptBackend>(std::move(*script), diagnostics_);
        auto font = Font::load("", error);
        EXPECT_TRUE(font) << error;
        driver_ = std::make_unique<Driver>(*backend_, std::move(*font), rows);
        designer_ = std::make_unique<Designer>(*driver_);
        editor_ = std::make_unique<EditorScreen>(*designer_);
        EXPECT_TRUE(ready_screen_layer(designer_->screen));
        driver_->set_colours(designer_colours);
        designer_->application_id = "DEMO";
        designer_->item_file_name = "DEMO.kvv";
        designer_->hierarchy_file_name = "DEMO.kvh";
    }

    // Writes both files and opens the streams as the modes do: the item
    // file in "r+b", the hierarchy file in "a+b" (add mode) or "r+b"
    // (change mode).
    void files(const Bytes& items, const Bytes& hierarchy, const char* hierarchy_mode = "a+b") {
        write_bytes("DEMO.kvv", items);
        write_bytes("DEMO.kvh", hierarchy);
        ASSERT_TRUE(designer_->item_stream.open("DEMO.kvv", "r+b"));
        ASSERT_TRUE(designer_->hierarchy_stream.open("DEMO.kvh", hierarchy_mode));
    }
    // The Main Screen, or the node with `key`, as calling item, its called
    // items loaded, `slot` selected.
    void calling(const std::string& key, int slot) {
        Designer& d = *designer_;
        if (key == "0") {
            set_main_screen(d);
        } else {
            ASSERT_TRUE(find_hierarchy_record(d, key));
            d.hierarchy.level = static_cast<int>(key.size());
            clear_called_items(d);
            d.hierarchy.called_item_count = load_called_items(d);
        }
        d.selected_slot = slot;
        editor_->lists.cursor_row = slot;
    }

    Designer& designer() { return *designer_; }
    // The editor's screen on the designer, as the hierarchy screens take it.
    EditorScreen& editor() { return *editor_; }
    std::string diagnostics() const { return diagnostics_.str(); }

    // Runs a screen; a script that fails a check or runs out ends it.
    template <class Screen>
    void run(Screen&& screen) {
        try {
            screen();
        } catch (const RunEnded& ended) {
            ADD_FAILURE() << "the script ended the run with status " << ended.status << ":\n"
                          << diagnostics_.str();
        }
    }

private:
    std::unique_ptr<ScratchFolder> folder_;
    std::ostringstream diagnostics_;
    std::unique_ptr<ScriptBackend> backend_;
    std::unique_ptr<Driver> driver_;
    std::unique_ptr<Designer> designer_;
    std::unique_ptr<EditorScreen> editor_;
};

}  // namespace vod::testing_support
