#pragma once

#include <cstddef>
#include <string>

namespace fl {

// One HTTP GET. The URL must be http or https; redirects are followed only to https.
struct HttpRequest {
    static constexpr double kDefaultTimeoutSeconds = 10.0;
    static constexpr std::size_t kDefaultMaxBodyBytes = 2u << 20;

    std::string url;
    // The whole transfer, from resolving the host to the last byte.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // A longer body is refused as a network error rather than held in memory.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

}  // namespace fl
