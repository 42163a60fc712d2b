/*
 * Requests documents from a small HTTP server started inside each test and checks what the client
 * reports: status, body, error text and elapsed time. A table of replies, both sound and faulty,
 * goes through the blocking get, while the polled transfer gets tests of its own that call poll()
 * until it gives true. The other tests need no good reply: they use addresses that cannot be
 * fetched, or look at what the server received.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"
#include "support/TestHttpServer.h"

namespace fl {
namespace {

using test::HttpReply;
using Fault = HttpReply::Fault;

// networkError and status are separate outcomes: a 404 was answered, so it has a status and no
// network error, yet it still does not count as succeeded. A cut or stalled reply has status 0.
struct ReplyCase {
    const char* name;
    HttpReply reply;
    bool networkError;
    long status;
    const char* errorFragment;  // "" when no error is expected
    std::string body;
};

// A short bound, so the slow cases show the bound without making the suite slow.
HttpRequest requestFor(const test::TestHttpServer& server, double timeoutSeconds = 1.5) {
    HttpRequest request;
    request.url = server.url("/doc.json?random=1");
    request.timeoutSeconds = timeoutSeconds;
    // 1048576 bytes, the number the TooLong case looks for in the error text.
    request.maxBodyBytes = 1u << 20;
    return request;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class HttpClientReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(HttpClientReplyTest, EachReplyGivesItsOutcomeWithinTheBound) {
    const ReplyCase& c = GetParam();
    test::TestHttpServer server;
    server.serve("/doc.json", c.reply);
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response = HttpClient::get(requestFor(server));
    // Twice the 1.5 s that requestFor allows, which leaves room for a slow machine but still fails
    // a get that ignores its timeout.
    EXPECT_LT(secondsSince(start), 3.0);
    EXPECT_EQ(response.networkError, c.networkError) << response.error;
    EXPECT_EQ(response.status, c.status);
    // An empty fragment needs its own branch, because find("") matches any text and would let an
    // unexpected error pass.
    if (*c.errorFragment == '\0') {
        EXPECT_EQ(response.error, "");
        EXPECT_TRUE(response.succeeded());
    } else {
        EXPECT_NE(response.error.find(c.errorFragment), std::string::npos) << response.error;
        EXPECT_FALSE(response.succeeded());
    }
    // Compared for failures too: CutShort sends part of a document, and none of it may reach the
    // caller.
    EXPECT_EQ(response.body, c.body);
}

// The last argument turns the case name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpClientReplyTest,
    ::testing::Values(
        ReplyCase{"Ok", HttpReply::ok("{\"a\": 1}"), false, 200, "", "{\"a\": 1}"},
        ReplyCase{"NotFound", HttpReply::status_(404), false, 404, "HTTP/1.1 404 Not Found", ""},
        ReplyCase{"ServerError", HttpReply::status_(500), false, 500, "HTTP/1.1 500 Internal Server Error",
                  ""},
        ReplyCase{"Stall", HttpReply::faulty(Fault::Stall, 4.0), true, 0, "timed out", ""},
        ReplyCase{"CutShort", HttpReply::faulty(Fault::CutShort, 0, "{\"AllEnabled\": true}"), true, 0,
                  "transfer closed", ""},
        ReplyCase{"Trickle", HttpReply::faulty(Fault::Trickle, 0.2, std::string(40, ' ')), true, 0,
                  "timed out", ""},
        ReplyCase{"TooLong", HttpReply::ok(std::string(20u << 20, 'x')), true, 0, "larger than 1048576 bytes",
                  ""},
        ReplyCase{"RedirectToPlainHttp", HttpReply::redirect("http://127.0.0.1:1/elsewhere.json"), true, 0,
                  "http", ""}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(HttpClientTest, UnreachableOrUnusableAddressesAreNetworkErrorsAtOnce) {
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(test::TestHttpServer::refusedPort()) + "/a";
    // A port that refuses, a host under the reserved .invalid domain, a scheme that is not HTTP
    // and a string that is no URL all have to end the same way.
    for (const std::string& url : {refused, std::string("https://config.example.invalid/AdsMediation/p.json"),
                                   std::string("file:///etc/passwd"), std::string("not a url")}) {
        HttpRequest request;
        request.url = url;
        const auto start = std::chrono::steady_clock::now();
        const HttpResponse response = HttpClient::get(request);
        EXPECT_LT(secondsSince(start), 2.0) << url;
        EXPECT_TRUE(response.networkError) << url;
        EXPECT_FALSE(response.error.empty()) << url;
        EXPECT_EQ(response.body, "") << url;
    }
}

TEST(HttpClientTest, TheServerSeesTheWholeTargetWithItsQuery) {
    test::TestHttpServer server;
    server.serve("/AdsMediation/p.json", HttpReply::ok("{}"));
    HttpRequest request;
    request.url = server.url("/AdsMediation/p.json?random=42.5");
    EXPECT_TRUE(HttpClient::get(request).succeeded());
    // Stops the test here if nothing arrived, since the next line reads element 0.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "/AdsMediation/p.json?random=42.5");
}

TEST(HttpTransferTest, AnAsynchronousGetFinishesOnlyInALaterPollAndKeepsItsOutcome) {
    test::TestHttpServer server;
    server.serve("/doc.json", HttpReply::faulty(Fault::Trickle, 0.01, "{\"Group1\": []}"));
    const auto transfer = HttpTransfer::start(requestFor(server, 5.0));
    EXPECT_FALSE(transfer->done());
    int polls = 0;
    // The loop has no limit of its own; it counts on the request's 5 s timeout to finish the
    // transfer at the latest.
    while (!transfer->poll()) {
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(polls, 0);
    EXPECT_TRUE(transfer->response().succeeded());
    EXPECT_EQ(transfer->response().body, "{\"Group1\": []}");
    EXPECT_TRUE(transfer->poll());
}

TEST(HttpTransferTest, AnAsynchronousFaultIsReportedLikeABlockingOne) {
    test::TestHttpServer server;
    server.serve("/doc.json", HttpReply::faulty(Fault::Stall, 3.0));
    const auto transfer = HttpTransfer::start(requestFor(server, 0.5));
    const auto start = std::chrono::steady_clock::now();
    while (!transfer->poll()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(secondsSince(start), 2.0);
    EXPECT_TRUE(transfer->response().networkError);

    HttpRequest refused;
    refused.url = "https://nothing.invalid/x";
    const auto never = HttpTransfer::start(refused);
    // Even a request that fails quickly is not done on return from start(); the first poll
    // delivers the failure.
    EXPECT_FALSE(never->done());
    EXPECT_TRUE(never->poll());
    EXPECT_TRUE(never->response().networkError);
}

}  // namespace
}  // namespace fl
