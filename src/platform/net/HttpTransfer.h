#pragma once

#include <memory>

#include "platform/net/CurlEasy.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/time/Routine.h"

namespace fl {

// A GET that runs while the game goes on: each poll moves it along without waiting, and a routine waits
// for it with `co_await waitForHttp(transfer)`. It never finishes inside the call that started it, so its
// completion is seen one frame later at the earliest.
class HttpTransfer {
  public:
    explicit HttpTransfer(const HttpRequest& request);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    static std::shared_ptr<HttpTransfer> start(const HttpRequest& request) {
        return std::make_shared<HttpTransfer>(request);
    }

    // Moves the transfer along; true once it is done.
    bool poll();
    bool done() const { return done_; }
    // Valid once done.
    const HttpResponse& response() const { return response_; }

  private:
    CurlEasy easy_;
    void* multi_ = nullptr;
    bool done_ = false;
    HttpResponse response_;
};

// Waits (checked once a frame) until the transfer is done; the routine keeps it alive meanwhile.
inline detail::WaitAwaitable waitForHttp(std::shared_ptr<HttpTransfer> transfer) {
    return waitUntil([transfer = std::move(transfer)] { return transfer->poll(); });
}

}  // namespace fl
