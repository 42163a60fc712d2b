/*
 * Opens the libcurl shared library and fills a table of its function pointers. load() and curl()
 * share one static result, made by whichever runs first, so a failure is kept and not tried again.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/services/SharedLibrary.h"

namespace fl {

namespace {

struct LoadedCurl {
    CurlLibrary functions;
    std::string error;
};

const LoadedCurl& loadedCurl() {
    static const LoadedCurl loaded = [] {
        LoadedCurl l;
        const SharedLibrary library = SharedLibrary::open("libcurl.so.4", l.error);
        if (library.isOpen()) {
#define FL_CURL_BIND(name) library.bind(l.functions.name, "curl_" #name, l.error);
            FL_CURL_FUNCTIONS(FL_CURL_BIND)
#undef FL_CURL_BIND
        }
        // global_init is itself one of the bound pointers, so it may be called only when no error
        // was left.
        if (l.error.empty() && l.functions.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            l.error = "libcurl cannot start";
        }
        return l;
    }();
    return loaded;
}

}  // namespace

bool CurlLibrary::load(std::string& error) {
    error = loadedCurl().error;
    return error.empty();
}

const CurlLibrary& curl() {
    return loadedCurl().functions;
}

}  // namespace fl
