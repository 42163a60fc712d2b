/*
 * Runs one GET to its end on the calling thread; CurlEasy prepares it and turns the result into
 * the response.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlLibrary.h"

#include "platform/net/CurlEasy.h"

namespace fl {

HttpResponse HttpClient::get(const HttpRequest& request) {
    CurlEasy easy(request);
    if (easy.refused()) {
        return easy.refusal();
    }
    return easy.finish(curl().easy_perform(static_cast<CURL*>(easy.handle())));
}

}  // namespace fl
