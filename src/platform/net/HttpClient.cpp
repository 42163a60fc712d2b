#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include "platform/net/CurlEasy.h"

namespace fl {

HttpResponse HttpClient::get(const HttpRequest& request) {
    CurlEasy easy(request);
    if (easy.refused()) {
        return easy.refusal();
    }
    return easy.finish(curl_easy_perform(static_cast<CURL*>(easy.handle())));
}

}  // namespace fl
