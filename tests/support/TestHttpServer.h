#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fl::test {

// What the server answers on one path, with the faults a real network shows.
struct HttpReply {
    enum class Fault {
        None,
        Stall,     // reads the request and sends nothing for `seconds`, then hangs up
        CutShort,  // announces twice the body's length, sends the body and hangs up
        Trickle,   // sends the body one byte every `seconds`
    };

    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    Fault fault = Fault::None;
    double seconds = 0.0;

    static HttpReply ok(std::string body) { return {200, std::move(body), {}, Fault::None, 0.0}; }
    static HttpReply status_(int status) { return {status, "", {}, Fault::None, 0.0}; }
    static HttpReply redirect(std::string location) {
        return {302, "", {{"Location", std::move(location)}}, Fault::None, 0.0};
    }
    static HttpReply faulty(Fault fault, double seconds, std::string body = "{}") {
        return {200, std::move(body), {}, fault, seconds};
    }
};

// A real HTTP/1.1 server on 127.0.0.1 (a port of its own), one thread per connection, answering GETs from
// a table of paths (the query is ignored for the lookup); an unknown path gets 404. It keeps every request
// target it received.
class TestHttpServer {
  public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path
    std::string url(const std::string& path = "/") const;
    void serve(const std::string& path, HttpReply reply);
    std::vector<std::string> requests() const;

    // A loopback port nobody listens on, so a connection to it is refused.
    static int refusedPort();

  private:
    void acceptLoop();
    void answer(int connection);
    void send(int connection, const HttpReply& reply);
    bool pause(double seconds) const;  // false when the server is stopping

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, HttpReply> replies_;
    std::vector<std::string> requests_;
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void reapFinished();
    std::vector<Connection> connections_;
    std::thread acceptor_;
};

}  // namespace fl::test
