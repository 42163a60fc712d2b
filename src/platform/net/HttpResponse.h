#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace fl {

// The outcome of a request: a status with its body, or a network error (no host, refused, TLS, time-out,
// a body cut short or too long). A status of 400 or more is an HTTP error; its body is kept all the same.
struct HttpResponse {
    long status = 0;  // 0 when no status line arrived
    bool networkError = false;
    std::string error;  // "HTTP/1.1 404 Not Found", or the transport's message; empty on success
    std::string body;

    bool httpError() const { return !networkError && status >= 400; }
    bool succeeded() const { return !networkError && status > 0 && status < 400; }
    std::span<const std::byte> bytes() const { return std::as_bytes(std::span(body.data(), body.size())); }
};

}  // namespace fl
