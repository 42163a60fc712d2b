#pragma once

// libcurl's functions, bound with the first request. libcurl brings about thirty TLS, name and compression
// libraries; a run that downloads nothing loads none of them. Its types and constants come from its headers
// as usual.
#include <curl/curl.h>

#include <string>

namespace fl {

// clang-format off
#define FL_CURL_FUNCTIONS(X) \
    X(easy_cleanup) X(easy_getinfo) X(easy_init) X(easy_perform) X(easy_setopt) X(easy_strerror) X(free) \
    X(global_init) X(multi_add_handle) X(multi_cleanup) X(multi_info_read) X(multi_init) \
    X(multi_perform) X(multi_remove_handle) X(url) X(url_cleanup) X(url_get) X(url_set)
// clang-format on

class CurlLibrary {
  public:
    // Loads and initialises libcurl the first time; later calls answer at once. False, with the reason in
    // `error`, when it cannot be loaded.
    static bool load(std::string& error);

#define FL_CURL_FUNCTION(name) decltype(&::curl_##name) name = nullptr;
    FL_CURL_FUNCTIONS(FL_CURL_FUNCTION)
#undef FL_CURL_FUNCTION
};

// libcurl's functions; only once CurlLibrary::load() has succeeded.
const CurlLibrary& curl();

}  // namespace fl
