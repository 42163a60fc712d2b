/*
 * Runs a small HTTP server inside the test process. An acceptor thread takes connections and gives
 * each its own thread, which reads one request, looks up the reply by path, sends it with its
 * fault and closes the connection. mutex_ guards the reply table, the request list and the
 * connection list that these threads share with the test. Waits are cut into short slices that
 * check stopping_, so the destructor can join every thread soon.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace fl::test {

namespace {

std::string reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

bool sendAll(int connection, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Port 0 lets the system choose a free port, which boundPort() then reads back.
int loopbackSocket(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        throw std::runtime_error("test server: cannot bind a loopback port");
    }
    return s;
}

int boundPort(int s) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace

TestHttpServer::TestHttpServer() {
    listener_ = loopbackSocket(0);
    ::listen(listener_, 64);
    port_ = boundPort(listener_);
    // Started last, since the thread uses listener_; the socket already listens, so a client can
    // connect as soon as the constructor returns.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    // Once the acceptor has ended, nothing else changes connections_, so the loop below can walk
    // it without the lock.
    acceptor_.join();
    for (Connection& c : connections_) {
        c.thread.join();
    }
    ::close(listener_);
}

int TestHttpServer::refusedPort() {
    const int s = loopbackSocket(0);
    const int port = boundPort(s);
    ::close(s);  // bound but never listening: nothing answers there now
    return port;
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Replaces an earlier reply for the same path; requests already looked up keep the old one.
void TestHttpServer::serve(const std::string& path, HttpReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<std::string> TestHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TestHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stopping_; a plain blocking accept could hold up
        // the destructor for good.
        if (::poll(&ready, 1, 20) <= 0) {
            continue;
        }
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        // Called before the lock is taken, because it locks the same non-recursive mutex_ itself.
        reapFinished();
        // The flag is shared, so the thread's copy stays valid while its entry moves about in the
        // vector.
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(mutex_);
        connections_.push_back({std::thread([this, connection, done] {
                                    answer(connection);
                                    ::close(connection);
                                    *done = true;
                                }),
                                done});
    }
}

// Joins the threads of answered connections, so a long run holds only the ones still open.
void TestHttpServer::reapFinished() {
    std::lock_guard lock(mutex_);
    std::erase_if(connections_, [](Connection& c) {
        if (!*c.done) {
            return false;
        }
        // Joining under the lock cannot deadlock: done is set as the thread's last step, after its
        // use of mutex_. The join must come before the entry is erased, since destroying or
        // overwriting a joinable thread ends the process.
        c.thread.join();
        return true;
    });
}

bool TestHttpServer::pause(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
}

void TestHttpServer::answer(int connection) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, or until 64 KiB have come in; a body is
    // not waited for.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd ready{connection, POLLIN, 0};
        if (stopping_ || ::poll(&ready, 1, 20) < 0) {
            return;
        }
        if ((ready.revents & POLLIN) == 0) {
            continue;
        }
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t firstSpace = request.find(' ');
    const std::size_t secondSpace = request.find(' ', firstSpace + 1);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is "/a?x=1" and the path
    // "/a".
    const std::string target = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string path = target.substr(0, target.find('?'));
    HttpReply reply = HttpReply::status_(404);
    {
        // The reply is copied under the lock and sent after it, so a slow reply does not hold up
        // other connections.
        std::lock_guard lock(mutex_);
        requests_.push_back(target);
        if (auto found = replies_.find(path); found != replies_.end()) {
            reply = found->second;
        }
    }
    send(connection, reply);
}

void TestHttpServer::send(int connection, const HttpReply& reply) {
    if (reply.fault == HttpReply::Fault::Stall) {
        pause(reply.seconds);
        return;
    }
    // The extra 1 keeps the announced length above the real one even for an empty body: 0 becomes
    // 1, and 2 becomes 5.
    const std::size_t announced =
        reply.fault == HttpReply::Fault::CutShort ? reply.body.size() * 2 + 1 : reply.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    head += "Content-Length: " + std::to_string(announced) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "\r\n";
    if (!sendAll(connection, head)) {
        return;
    }
    if (reply.fault != HttpReply::Fault::Trickle) {
        sendAll(connection, reply.body);
        return;
    }
    // The pause comes before each byte, the first included: "{}" at 0.5 seconds takes about one
    // second after the headers.
    for (char c : reply.body) {
        if (!pause(reply.seconds) || !sendAll(connection, std::string(1, c))) {
            return;
        }
    }
}

}  // namespace fl::test
