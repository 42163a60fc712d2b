#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace fl {

// A GET that blocks its caller until the reply has come or the request's time-out has passed.
class HttpClient {
  public:
    static HttpResponse get(const HttpRequest& request);
};

}  // namespace fl
