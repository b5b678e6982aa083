/*
 * Turns the outcome of taking an application's writer lock into a yes or no for a kvtool command,
 * with a message on `err` for each way it can be refused. The lock stays in the caller's `lock`,
 * so that object must outlive the writing.
 */
#include "kvtool/writer_lock.hpp"

namespace vod::kvtool {

using namespace toolkit;

bool lock_for_writing(const ApplicationName& name, ApplicationLock& lock, std::ostream& err) {
    const LockOutcome outcome = lock.take(name.folder, name.id, LockHolder::kvtool);
    switch (outcome.status) {
        case LockStatus::held:
            return true;
        case LockStatus::in_use:
            switch (outcome.holder) {
                case LockHolder::designer:
                    err << "kvtool: " << name.id << " is open in a designer\n";
                    break;
                case LockHolder::kvtool:
                    err << "kvtool: " << name.id << " is being changed by another kvtool command\n";
                    break;
                case LockHolder::unknown:
                    err << "kvtool: " << name.id << " is being written by another program\n";
                    break;
            }
            return false;
        case LockStatus::cannot_lock:
            err << "kvtool: " << outcome.file << ": the lock file cannot be made or opened ("
                << lock_refusal_reason(outcome) << "): nothing written\n";
            return false;
    }
    // Reached only by a status outside the enumerators, which counts as not locked.
    return false;
}

}  // namespace vod::kvtool
