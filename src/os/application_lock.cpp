#include "os/application_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "os/directory.hpp"
#include "os/file_creation.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In a page, tabs and windows of one site share the browser's storage, and
// the browser's Web Locks are what they share to agree on one writer: a lock
// is held as long as the promise given to the browser is not settled, and
// goes with the tab.
// NOLINTBEGIN
EM_ASYNC_JS(int, page_take_lock, (const char* name), {
    var key = UTF8ToString(name);
    if (!navigator.locks) return 1;
    return await new Promise(function(resolve) {
        navigator.locks.request(
            key, {ifAvailable : true}, function(lock) {
                if (!lock) {
                    resolve(0);
                    return null;
                }
                return new Promise(function(release) {
                    Module.vodLocks = Module.vodLocks || {};
                    Module.vodLocks[key] = release;
                    resolve(1);
                });
            });
    });
});
EM_JS(void, page_release_lock, (const char* name), {
    var key = UTF8ToString(name);
    if (Module.vodLocks && Module.vodLocks[key]) {
        Module.vodLocks[key]();
        delete Module.vodLocks[key];
    }
});
// NOLINTEND
#endif

namespace vod {
namespace {

namespace fs = std::filesystem;

constexpr int attempts = 10;

std::string capitals(std::string_view id) {
    std::string out;
    for (const char c : id) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return out;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where an application's lock is taken: a folder ("" or ending in "/")
// and the application's ID there.
struct Where {
    std::string folder;
    std::string id;
};

// The application a symbolic link's target belongs to: its folder and its
// name without the extension.
std::optional<Where> target_of_link(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec) return std::nullopt;  // a dangling link: no application there
    return Where{real.parent_path().string() + "/", real.stem().string()};
}

std::vector<Where> places_of(const std::string& folder, std::string_view id) {
    std::vector<Where> places{{folder, std::string(id)}};
    for (const char* extension : {".kvv", ".kvh"})
        if (auto target = target_of_link(existing_name_or(folder + std::string(id) + extension)))
            places.push_back(*target);
    return places;
}

// The abstract socket name of a place: its folder's identity and the ID;
// "" when the folder cannot be looked at.
std::string key_of(const Where& where) {
#ifdef __EMSCRIPTEN__
    // The page's folder is one for the whole site.
    return "vod-lock " + where.folder + capitals(where.id);
#endif
    struct stat st {};
    if (::stat(where.folder.empty() ? "." : where.folder.c_str(), &st) != 0) return "";
    std::string key = "vod-lock " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) +
                      " " + capitals(where.id);
    constexpr std::size_t room = sizeof(sockaddr_un::sun_path) - 1;
    if (key.size() > room)
        key = key.substr(0, room - 17) + " " + std::to_string(std::hash<std::string>{}(key));
    return key;
}

const char* holder_word(LockHolder as) {
    switch (as) {
        case LockHolder::designer:
            return "designer";
        case LockHolder::kvtool:
            return "kvtool";
        case LockHolder::unknown:
            break;
    }
    return "unknown";
}

std::string holder_text(LockHolder as) {
    return std::string("vod-lock ") + holder_word(as) + " " + std::to_string(::getpid()) + "\n";
}

LockHolder holder_in(int fd) {
    char text[64] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return LockHolder::unknown;
    const std::string_view seen(text, static_cast<std::size_t>(n));
    if (seen.starts_with("vod-lock designer ")) return LockHolder::designer;
    if (seen.starts_with("vod-lock kvtool ")) return LockHolder::kvtool;
    return LockHolder::unknown;
}

LockHolder holder_of(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return LockHolder::unknown;
    struct stat st {};
    const LockHolder holder =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? holder_in(fd) : LockHolder::unknown;
    ::close(fd);
    return holder;
}

// Binds the abstract name `key`: the socket, -1 when this system gives no
// such names (the file lock then stands alone), or -2 when another holds it.
int bind_key(const std::string& key) {
    if (key.empty()) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, key.data(), key.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + key.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
    const bool taken = errno == EADDRINUSE;
    ::close(fd);
    return taken ? -2 : -1;
}

// Who holds the abstract name `key`, told by the second name its holder
// binds beside it; the lock file's note when neither is bound.
LockHolder holder_by_key(const std::string& key, const std::string& file) {
    for (const LockHolder who : {LockHolder::designer, LockHolder::kvtool}) {
        const int probe = bind_key(key + " " + holder_word(who));
        if (probe == -2) return who;
        if (probe >= 0) ::close(probe);
    }
    return holder_of(file);
}

// Opens and locks the lock file `file`: its descriptor, or -1 with
// `outcome` saying why not.
int lock_file(const std::string& file, LockHolder as, LockOutcome& outcome) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        bool created = false;
        int fd = open_or_create(file, O_RDWR | O_NONBLOCK, created, LinkRule::refuse_links);
        // One that only its owner may write is still locked, with no note.
        if (fd < 0 && errno == EACCES)
            fd = open_or_create(file, O_RDONLY | O_NONBLOCK, created, LinkRule::refuse_links);
        if (fd < 0) {
            outcome = {LockStatus::cannot_lock, LockHolder::unknown, file,
                       errno == EISDIR ? 0 : errno};
            return -1;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            outcome = {LockStatus::cannot_lock, LockHolder::unknown, file, 0};
            return -1;
        }
        int result = 0;
        do {
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            outcome = error == EWOULDBLOCK
                          ? LockOutcome{LockStatus::in_use, holder_in(fd), file, 0}
                          : LockOutcome{LockStatus::cannot_lock, LockHolder::unknown, file, error};
            ::close(fd);
            return -1;
        }
        // A holder that left removed the file after this one opened it: the
        // lock taken is on a file nobody else will look at.
        struct stat named {};
        if (::lstat(file.c_str(), &named) != 0 || !same_file(named, opened)) {
            ::close(fd);
            continue;
        }
        const std::string note = holder_text(as);
        if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, note.data(), note.size(), 0);
        return fd;
    }
    outcome = {LockStatus::cannot_lock, LockHolder::unknown, file, EAGAIN};
    return -1;
}

}  // namespace

std::string lock_refusal_reason(const LockOutcome& outcome) {
    switch (outcome.error) {
        case 0:
            return "not a regular file";
        case ELOOP:
        case EEXIST:  // a dangling link where the file was to be made
            return "a symbolic link, which is never followed";
        default:
            return std::strerror(outcome.error);
    }
}

std::string lock_file_name(const std::string& folder, std::string_view id) {
    return folder + capitals(id) + ".kvl";
}

ApplicationLock::~ApplicationLock() {
    release();
}

void ApplicationLock::release() {
    for (Place& p : places_) {
#ifdef __EMSCRIPTEN__
        page_release_lock(p.key.c_str());
#endif
        if (p.file_fd >= 0) {
            // Removed while still locked, and only while it is still ours.
            struct stat named {};
            struct stat opened {};
            if (::lstat(p.file.c_str(), &named) == 0 && ::fstat(p.file_fd, &opened) == 0 &&
                same_file(named, opened))
                ::unlink(p.file.c_str());
            ::close(p.file_fd);
        }
        if (p.socket_fd >= 0) ::close(p.socket_fd);
        if (p.holder_fd >= 0) ::close(p.holder_fd);
    }
    places_.clear();
}

LockOutcome ApplicationLock::take(const std::string& folder, std::string_view id, LockHolder as) {
    std::vector<Place> wanted;
    for (const Where& where : places_of(folder, id)) {
        Place place{lock_file_name(where.folder, where.id), key_of(where)};
        bool seen = false;
        for (const Place& w : wanted) seen = seen || (!place.key.empty() && w.key == place.key);
        if (!seen) wanted.push_back(std::move(place));
    }
    bool same = wanted.size() == places_.size();
    for (std::size_t i = 0; same && i < wanted.size(); ++i)
        same = wanted[i].file == places_[i].file && wanted[i].key == places_[i].key;
    if (same && held()) return {};
    release();
    for (Place& place : wanted) {
#ifdef __EMSCRIPTEN__
        if (page_take_lock(place.key.c_str()) == 0) {
            release();
            return {LockStatus::in_use, LockHolder::designer, place.file, 0};
        }
        places_.push_back(place);
        continue;
#endif
        place.socket_fd = bind_key(place.key);
        if (place.socket_fd == -2) {
            place.socket_fd = -1;
            release();
            return {LockStatus::in_use, holder_by_key(place.key, place.file), place.file, 0};
        }
        if (place.socket_fd >= 0) {
            place.holder_fd = bind_key(place.key + " " + holder_word(as));
            if (place.holder_fd < 0) place.holder_fd = -1;
        }
        LockOutcome outcome;
        place.file_fd = lock_file(place.file, as, outcome);
        if (place.file_fd < 0) {
            if (place.socket_fd >= 0) ::close(place.socket_fd);
            if (place.holder_fd >= 0) ::close(place.holder_fd);
            release();
            return outcome;
        }
        places_.push_back(place);
    }
    return {};
}

}  // namespace vod
