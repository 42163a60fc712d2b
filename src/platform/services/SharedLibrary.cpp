/*
 * Loads a library and looks up its symbols; symbol appends each failure, so one string can list
 * several missing names.
 */
#include "platform/services/SharedLibrary.h"

#include <dlfcn.h>

namespace fl {

SharedLibrary SharedLibrary::open(const char* file, std::string& error) {
    SharedLibrary library;
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the library's symbols from resolving references in libraries loaded later.
    library.handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library.handle_ == nullptr) {
        const char* reason = dlerror();
        error = std::string("cannot load ") + file + ": " + (reason != nullptr ? reason : "unknown error");
    }
    return library;
}

void* SharedLibrary::symbol(const char* name, std::string& error) const {
    void* found = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
    if (found == nullptr) {
        error += std::string(error.empty() ? "" : "; ") + "no " + name + " in the library";
    }
    return found;
}

}  // namespace fl
