/*
 * Resolves a named symbol in a shared object through dlopen and dlsym.
 */
#include "os/shared_module.hpp"

#include <dlfcn.h>

namespace vod {

void* module_entry(const std::string& path, const char* entry, std::string& error) {
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // Reading dlerror clears it, so one result is kept.
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
        return nullptr;
    }
    void* address = dlsym(module, entry);
    if (address == nullptr) {
        error = path + " has no entry " + entry;
        return nullptr;
    }
    return address;
}

}  // namespace vod
