/*
 * Takes the application's lock and turns each failure into a message, so the caller needs only the
 * result: true means `lock` holds it.
 */
#include "kvtool/writer_lock.hpp"

namespace vod::kvtool {

bool lock_for_writing(const ApplicationName& name, ApplicationLock& lock, std::ostream& err) {
    switch (lock.take(name.folder, name.id)) {
        case LockStatus::held:
            return true;
        case LockStatus::in_use:
            err << "kvtool: " << name.id << " is open in a designer\n";
            return false;
        case LockStatus::cannot_lock:
            err << "kvtool: " << lock_file_name(name.folder, name.id)
                << ": the lock file cannot be made or opened (a link is never followed): nothing "
                   "written\n";
            return false;
    }
    // Reached only by a status outside the cases, which counts as not locked.
    return false;
}

}  // namespace vod::kvtool
