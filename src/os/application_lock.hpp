#pragma once
// One writer per application. Whoever writes an application's files (the
// designer from "Continue" until it leaves the application, a kvtool command
// that writes them, a derivation into a new ID) first takes the
// application's lock; readers (the player, kvtool check, dump and tree, the
// generator's checks) take none, are never held up and write nothing.
//
// The lock follows the files, not the name they are reached by: it is taken
// in the folder that really holds the item file, and in the one that really
// holds the hierarchy file, after symbolic links are resolved, under the
// name of the application there, as well as under the name given. So two
// folders whose files are links to one pair meet at one lock.
//
// Each place is locked twice, so that neither can be defeated alone:
//   - the kernel's advisory lock (flock) on a file of its own beside the
//     application's files, ID.kvl with the ID in capitals ("demo" and "DEMO"
//     share one lock). It lives on that file's open description, not on the
//     item or hierarchy file, so replacing those by a rename leaves it alone.
//     The file is never opened through a symbolic link and must be a regular
//     file. Its holder writes who it is into it, for the message of the
//     next one who tries, and removes it when it leaves; a taker checks
//     that the file it locked is still the one at the name, so that a
//     removal races with nobody.
//   - a name in the kernel's abstract socket space made of the folder's
//     device and inode and the ID, which only one process can hold and which
//     no removal of a file touches; a second name beside it tells who holds
//     it.
// Both go with their holder, however it ends (kill -9 included), and
// neither is inherited by a program started with exec.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vod {

enum class LockStatus : std::uint8_t {
    held,         // this object holds the lock now
    in_use,       // another holder has it
    cannot_lock,  // the lock file cannot be made or opened
};

// Who takes a lock, and, when it is in use, who holds it as far as its lock
// file tells.
enum class LockHolder : std::uint8_t { unknown, designer, kvtool };

struct [[nodiscard]] LockOutcome {
    LockStatus status = LockStatus::held;
    LockHolder holder = LockHolder::unknown;  // in_use: who has it
    std::string file;                         // the lock file concerned
    int error = 0;  // cannot_lock: the system's error number, or 0 for a non-regular file
};

// Why a lock file could not be taken, for a message after its name.
[[nodiscard]] std::string lock_refusal_reason(const LockOutcome& outcome);

// The lock file's name for application `id` in `folder` ("" or ending in
// "/" for the current folder).
[[nodiscard]] std::string lock_file_name(const std::string& folder, std::string_view id);

class ApplicationLock {
public:
    ApplicationLock() = default;
    ~ApplicationLock();
    ApplicationLock(const ApplicationLock&) = delete;
    ApplicationLock& operator=(const ApplicationLock&) = delete;

    // Takes the lock of application `id` in `folder` without waiting, as
    // `as`. A lock already held on the same places is kept as it is, with
    // no moment in between in which another could take it; any other lock
    // held before is let go.
    LockOutcome take(const std::string& folder, std::string_view id, LockHolder as);
    // Lets go, removing the lock files this object holds.
    void release();
    [[nodiscard]] bool held() const { return !places_.empty(); }

private:
    struct Place {
        std::string file;  // the lock file's path
        std::string key;   // its abstract socket name
        int file_fd = -1;
        int socket_fd = -1;
        int holder_fd = -1;  // a second name that tells who holds the first
    };
    std::vector<Place> places_;
};

}  // namespace vod
