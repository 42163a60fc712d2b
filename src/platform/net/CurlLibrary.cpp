#include "platform/net/CurlLibrary.h"

#include "platform/services/SharedLibrary.h"

namespace fl {

namespace {

const LoadedFunctions<CurlLibrary>& loadedCurl() {
    static const LoadedFunctions<CurlLibrary> loaded = [] {
        auto l = loadFunctions<CurlLibrary>(
            "libcurl.so.4", [](const SharedLibrary& library, CurlLibrary& f, std::string& error) {
#define FL_CURL_BIND(name) library.bind(f.name, "curl_" #name, error);
                FL_CURL_FUNCTIONS(FL_CURL_BIND)
#undef FL_CURL_BIND
            });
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
