/*
 * Carries one HTTP GET on a libcurl easy handle. The constructor vets the URL and sets the
 * options, the callbacks gather body and status line while the transfer runs, and finish turns
 * curl's result code into a response. When the constructor refuses, no handle exists and finish
 * reports the stored reason instead. Curl holds pointers to this object and its error buffer, so
 * the object must stay at its address while the handle lives.
 */
#include "platform/net/CurlEasy.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/net/CurlLibrary.h"

namespace fl {

namespace {

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The host of an http(s) URL, or why the URL cannot be used.
std::string refusalOf(const std::string& url) {
    CURLU* parsed = curl().url();
    // Stays empty for a usable URL; the host is only inspected, not returned.
    std::string refusal;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl().url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        refusal = "Malformed URL";
    } else if (const std::string s = lowered(scheme); s != "http" && s != "https") {
        // Reserved names that never resolve are refused without a DNS lookup: "a.invalid" matches,
        // "invalid.com" does not.
        refusal = "Unsupported protocol";
    } else if (const std::string h = lowered(host); h == "invalid" || h.ends_with(".invalid")) {
        refusal = "Cannot resolve destination host";
    }
    // Reached on every path; a part that was not read is still null, which curl's free accepts.
    curl().free(scheme);
    curl().free(host);
    curl().url_cleanup(parsed);
    return refusal;
}

std::string trimmedLine(const char* data, std::size_t length) {
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

CurlEasy::CurlEasy(const HttpRequest& request) : maxBodyBytes_(request.maxBodyBytes) {
    // Loading comes first because even the URL check calls into the library.
    if (std::string error; !CurlLibrary::load(error)) {
        refusal_ = "Cannot start a transfer: " + error;
        return;
    }
    refusal_ = refusalOf(request.url);
    if (!refusal_.empty()) {
        return;
    }
    handle_ = curl().easy_init();
    if (handle_ == nullptr) {
        refusal_ = "Cannot start a transfer";
        return;
    }
    errorBuffer_ = std::make_unique<char[]>(CURL_ERROR_SIZE);
    // An empty buffer is how finish tells that curl left no message of its own.
    errorBuffer_[0] = '\0';
    configure(request);
}

CurlEasy::~CurlEasy() {
    if (handle_ != nullptr) {
        curl().easy_cleanup(static_cast<CURL*>(handle_));
    }
}

void CurlEasy::configure(const HttpRequest& request) {
    CURL* transfer = static_cast<CURL*>(handle_);
    curl().easy_setopt(transfer, CURLOPT_URL, request.url.c_str());
    curl().easy_setopt(transfer, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for timeouts, which is unsafe in a program with several
    // threads.
    curl().easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(transfer, CURLOPT_FOLLOWLOCATION, 1L);
    // The first request may be plain http, but a redirect is followed only to https.
    curl().easy_setopt(transfer, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl().easy_setopt(transfer, CURLOPT_MAXREDIRS, 5L);
    curl().easy_setopt(transfer, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(transfer, CURLOPT_SSL_VERIFYHOST, 2L);
    // Curl reads 0 as no timeout at all, so 0.0004 s, which truncates to 0 ms, is raised to 1 ms.
    const long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl().easy_setopt(transfer, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Stops a reply early when it announces its size; onBody enforces the same limit on the bytes
    // that arrive.
    curl().easy_setopt(transfer, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl().easy_setopt(transfer, CURLOPT_ERRORBUFFER, errorBuffer_.get());
    curl().easy_setopt(transfer, CURLOPT_WRITEFUNCTION, &CurlEasy::onBody);
    curl().easy_setopt(transfer, CURLOPT_WRITEDATA, this);
    curl().easy_setopt(transfer, CURLOPT_HEADERFUNCTION, &CurlEasy::onHeader);
    curl().easy_setopt(transfer, CURLOPT_HEADERDATA, this);
}

std::size_t CurlEasy::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& easy = *static_cast<CurlEasy*>(self);
    const std::size_t bytes = size * count;
    // A body of exactly the limit passes: with a limit of 10 and 8 bytes held, 2 more fit and 3 do
    // not.
    if (easy.body_.size() + bytes > easy.maxBodyBytes_) {
        easy.bodyTooLong_ = true;
        return 0;  // libcurl stops the transfer
    }
    easy.body_.append(data, bytes);
    return bytes;
}

// Keeps the last status line: after a redirect the one of the final reply.
std::size_t CurlEasy::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& easy = *static_cast<CurlEasy*>(self);
    const std::size_t bytes = size * count;
    // Curl passes one header line per call without a terminating zero, hence the length check
    // before comparing.
    if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        easy.statusLine_ = trimmedLine(data, bytes);
    }
    return bytes;
}

HttpResponse CurlEasy::refusal() const {
    HttpResponse response;
    response.networkError = true;
    response.error = refusal_;
    return response;
}

HttpResponse CurlEasy::finish(int curlCode) {
    if (handle_ == nullptr) {
        return refusal();
    }
    HttpResponse response;
    const auto code = static_cast<CURLcode>(curlCode);
    // Tested before the general failure branch, since the abort from onBody would otherwise
    // surface as a mere write error.
    if (bodyTooLong_ || code == CURLE_FILESIZE_EXCEEDED) {
        response.networkError = true;
        response.error = "Response body larger than " + std::to_string(maxBodyBytes_) + " bytes";
        return response;
    }
    if (code != CURLE_OK) {
        response.networkError = true;
        response.error =
            errorBuffer_[0] != '\0' ? std::string(errorBuffer_.get()) : curl().easy_strerror(code);
        return response;
    }
    curl().easy_getinfo(static_cast<CURL*>(handle_), CURLINFO_RESPONSE_CODE, &response.status);
    // An HTTP error is still a completed exchange: networkError is not set and the body is kept.
    // The text is the server's line, such as "HTTP/1.1 404 Not Found", or "HTTP 404" if none was
    // seen.
    if (response.status >= 400) {
        response.error = statusLine_.empty() ? "HTTP " + std::to_string(response.status) : statusLine_;
    }
    // Moves the body out, so finish is good for one call per transfer.
    response.body = std::move(body_);
    return response;
}

}  // namespace fl
