#pragma once
// One writer per application. Whoever writes an application's files (the
// designer from "Continue" until it leaves the application, a kvtool command
// that writes them) first takes the application's lock; readers (the
// player, kvtool check, dump and tree, the generator's checks) take none
// and are never held up.
//
// The lock is the kernel's advisory lock (flock) on a file of its own
// beside the application's files, ID.kvl with the ID in capitals, so that
// "demo" and "DEMO" share one lock. It lives on that file's open file
// description, not on the item or hierarchy file: replacing those by a
// rename leaves it alone, and it goes with its holder, however the holder
// ends (kill -9 included), with nothing to clean up. The lock file itself
// stays, empty; it is never opened through a symbolic link, is no
// application file and no derivation or list of applications takes it.

#include <cstdint>
#include <string>
#include <string_view>

namespace vod {

enum class LockStatus : std::uint8_t {
    held,         // this object holds the lock now
    in_use,       // another holder has it
    cannot_lock,  // the lock file cannot be made or opened (a link, no access)
};

// The lock file's name for application `id` in `folder` ("" or ending in
// "/" for the current folder).
std::string lock_file_name(const std::string& folder, std::string_view id);

class ApplicationLock {
public:
    ApplicationLock() = default;
    ~ApplicationLock();
    ApplicationLock(const ApplicationLock&) = delete;
    ApplicationLock& operator=(const ApplicationLock&) = delete;

    // Takes the lock of application `id` in `folder` without waiting,
    // letting go of any lock held before. The descriptor is not inherited
    // by programs started with exec.
    [[nodiscard]] LockStatus take(const std::string& folder, std::string_view id);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vod
