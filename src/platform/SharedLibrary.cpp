/*
 * Opens a library and looks up its functions, keeping the first failure as the error text.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const std::string& file) {
    // RTLD_NOW resolves undefined functions here, so a missing dependency fails the load, not a
    // later call.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = file + ": " + (why ? why : "could not be loaded");
    }
}

void* SharedLibrary::Address(const char* name) {
    if (!handle_) return nullptr;
    void* address = dlsym(handle_, name);
    if (!address && error_.empty()) error_ = std::string("no function ") + name;
    return address;
}

}  // namespace engine
