#pragma once

#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace fl {

// One configured libcurl transfer and what it has received so far. It sets the rules every request of the
// game follows: http or https only, redirects only to https, certificates and host names verified, a
// whole-transfer time-out and a cap on the body. Names under the reserved ".invalid" domain are refused
// without asking the resolver, so a build pointed at no server never waits on the network.
class CurlEasy {
  public:
    explicit CurlEasy(const HttpRequest& request);
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    // The libcurl handle, or null when the request was refused before it started (see `refused`).
    void* handle() const { return handle_; }
    bool refused() const { return handle_ == nullptr; }

    // Turns libcurl's result code into the response. Takes the received body.
    HttpResponse finish(int curlCode);
    // The response of a request that never started.
    HttpResponse refusal() const;

  private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    void configure(const HttpRequest& request);

    void* handle_ = nullptr;
    std::string refusal_;
    std::size_t maxBodyBytes_ = 0;
    bool bodyTooLong_ = false;
    std::string statusLine_;
    std::string body_;
    std::unique_ptr<char[]> errorBuffer_;
};

}  // namespace fl
