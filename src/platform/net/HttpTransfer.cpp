/*
 * Drives one GET through a libcurl multi handle of its own, so that each poll() advances it
 * without blocking. A failed start is settled in the constructor, a refusal at the first poll().
 */
#include "platform/net/HttpTransfer.h"

#include "platform/net/CurlLibrary.h"

namespace fl {

HttpTransfer::HttpTransfer(const HttpRequest& request) : easy_(request) {
    if (easy_.refused()) {
        return;
    }
    multi_ = curl().multi_init();
    if (multi_ == nullptr || curl().multi_add_handle(static_cast<CURLM*>(multi_),
                                                     static_cast<CURL*>(easy_.handle())) != CURLM_OK) {
        response_.networkError = true;
        response_.error = "Cannot start a transfer";
        done_ = true;
    }
}

// The easy handle must leave the multi handle before either is freed; easy_ is destroyed only
// after this body.
HttpTransfer::~HttpTransfer() {
    if (multi_ != nullptr) {
        if (easy_.handle() != nullptr) {
            curl().multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy_.handle()));
        }
        curl().multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

bool HttpTransfer::poll() {
    if (done_) {
        return true;
    }
    if (easy_.refused()) {
        response_ = easy_.refusal();
        done_ = true;
        return true;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl().multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl().multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            response_ = easy_.finish(message->data.result);
            // Keeps later polls from calling finish() again, which would find the body already
            // taken.
            done_ = true;
        }
    }
    return done_;
}

}  // namespace fl
