// The names of an application's three files: found whatever their case,
// and a missing one named after the application's files that are there.
#include "shell/application_names.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vod {
namespace {

// Folds only ASCII A to Z, whatever the locale; digits, dots and other bytes pass through. The
// text is taken by value, so the caller's string keeps its case.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST(ApplicationNames, MissingFilesFollowTheFilesThere) {
    struct Case {
        const char* id;
        std::vector<std::string> folder;
        ApplicationFileNames want;
    };
    // When the files there disagree, the .kvv one sets the pattern: "DEMO.kvv" beside "demo.KVS"
    // wants "DEMO.kvh". A mixed-case extension such as "Kvv" gives the missing files lower-case
    // ones.
    const std::vector<Case> cases = {
        {"demo", {}, {"demo.kvv", "demo.kvh", "demo.kvs"}},
        {"DEMO", {}, {"DEMO.kvv", "DEMO.kvh", "DEMO.kvs"}},
        {"demo", {"DEMO.KVV", "DEMO.KVH"}, {"DEMO.KVV", "DEMO.KVH", "DEMO.KVS"}},
        {"demo", {"DEMO.KVV"}, {"DEMO.KVV", "DEMO.KVH", "DEMO.KVS"}},
        {"demo", {"Demo.kvh"}, {"Demo.kvv", "Demo.kvh", "Demo.kvs"}},
        {"DEMO", {"DEMO.kvv", "demo.KVS"}, {"DEMO.kvv", "DEMO.kvh", "demo.KVS"}},
        {"demo", {"DEMO.Kvv"}, {"DEMO.Kvv", "DEMO.kvh", "DEMO.kvs"}},
        {"a.b", {"A.B.KVV"}, {"A.B.KVV", "A.B.KVH", "A.B.KVS"}},
        // Another application's files have no say.
        {"demo", {"OTHER.KVV"}, {"demo.kvv", "demo.kvh", "demo.kvs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " beside " + std::to_string(c.folder.size()) + " files");
        // Plays the folder lookup without touching the disk: it matches without regard to case but
        // returns the folder's own spelling, so asking for "demo.kvv" yields "DEMO.KVV" where that
        // is listed.
        const auto found = [&](const std::string& name) -> std::optional<std::string> {
            for (const std::string& f : c.folder)
                if (lower(f) == lower(name)) return f;
            return std::nullopt;
        };
        const ApplicationFileNames got = application_file_names(c.id, found);
        // These comparisons are case-sensitive, since the spelling is the very thing under test.
        EXPECT_EQ(got.items, c.want.items);
        EXPECT_EQ(got.hierarchy, c.want.hierarchy);
        EXPECT_EQ(got.application, c.want.application);
    }
}

}  // namespace
}  // namespace vod
