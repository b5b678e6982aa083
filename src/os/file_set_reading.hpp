#pragma once
// Reading several files of one folder that change together
// (os/file_set_change.hpp) without the writer lock: the files come back all
// in one version, and nothing is written, whatever a writer does meanwhile.
//
// With no intent record in the folder the files are read as they are. A
// whole record is the writer's word that the new version stands, finished
// or not: each file is read from the temporary the record renames over it
// while that is still there, else from its own name, and a file the record
// removes reads as missing. A record that is not one this code writes
// (os/file_set_record.hpp) is no word at all: the files are read as they
// are. The record is left for the holder of the lock to settle.
//
// Each file's identity (device, inode, size and time of change) is taken
// before it is read and looked at again once all are read, and so is the
// record's: when anything moved, the files are read again, a bounded number
// of times.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "os/file_set_record.hpp"
#include "os/whole_file.hpp"

namespace vod {

enum class LeftChange : std::uint8_t {
    none,     // no record was there: the files as they are
    pending,  // a leftover change's new version was read through its record
    damaged,  // a record that is no record was passed over
    moving,   // the files kept changing while they were read: the last reading
};

struct [[nodiscard]] FileSetReading {
    std::vector<WholeFile> files;  // one for each name asked for, in order
    LeftChange change = LeftChange::none;
};

// Reads `names` (bare names in `folder`, "" or ending in "/") as one
// version, `record` being the intent record's name (matched without regard
// to case) and `targets` what a record may name.
FileSetReading read_file_set(const std::string& folder, const std::string& record,
                             std::span<const std::string> names, const FileSetTargets& targets);

}  // namespace vod
