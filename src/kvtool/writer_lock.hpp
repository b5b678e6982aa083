#pragma once
// The one door for every kvtool command that writes an application's files
// (load, check --repair and any later one): it takes the application's
// writer lock (os/application_lock.hpp) before the command reads what it
// will change, and holds it until the command ends. When a designer (or
// another writer) has the application open, the command says so and
// writes nothing. Once it holds the lock, the command settles the
// application (settle_before_writing, kvtool/application_files.hpp), which
// completes a change a killed writer left and removes its new versions
// (".ID.kvv.new-XXXXXX"). Commands that only read take no lock and settle
// nothing.

#include <ostream>

#include "os/application_lock.hpp"
#include "toolkit/files/application_files.hpp"

namespace vod::kvtool {

// Takes the lock of `name` into `lock`. False, with who holds it
// ("kvtool: ID is open in a designer", or another kvtool command, or
// another program) or why the lock file cannot be made on `err`, when the
// command must stop without writing.
[[nodiscard]] bool lock_for_writing(const toolkit::ApplicationName& name, ApplicationLock& lock,
                                    std::ostream& err);

}  // namespace vod::kvtool
