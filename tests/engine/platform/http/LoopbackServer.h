#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

// A tiny HTTP server on 127.0.0.1 for the web request tests, one connection at a time:
//   /ok      200 with the body "hello"
//   /error   500 with the body "broken"
//   /hang    reads the request and never answers (until the client gives up or the server stops)
//   /keep    200 with the body "hello", and the connection kept for the next request
//   /bye     as /keep, but the connection is closed right after the answer all the same
//   other    404 with the body "not here"
// Every other answer closes its connection.
class LoopbackServer {
 public:
  LoopbackServer() {
    listen_ = Bind();
    if (::listen(listen_, 16) != 0 || ::pipe(wake_) != 0) throw std::runtime_error("listen");
    port_ = PortOf(listen_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    const char stop = 's';
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &stop, 1);
    thread_.join();
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Requests whose head has been read.
  int requests() const { return requests_; }
  // Connections accepted, and those closed again by the server.
  int connections() const { return connections_; }
  int closed() const { return closed_; }

  // A port nothing listens on: bound, then closed again.
  static int ClosedPort() {
    const int fd = Bind();
    const int port = PortOf(fd);
    ::close(fd);
    return port;
  }

 private:
  static int Bind() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      throw std::runtime_error("bind");
    return fd;
  }
  static int PortOf(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
  }

  // Waits until fd has something to read; false once the server is told to stop.
  bool WaitReadable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) return false;
      if (fds[1].revents) return false;
      if (fds[0].revents) return true;
    }
  }

  void Serve() {
    while (WaitReadable(listen_)) {
      const int conn = ::accept(listen_, nullptr, nullptr);
      if (conn < 0) continue;
      ++connections_;
      std::string buffered;
      while (Handle(conn, buffered)) {
      }
      ::close(conn);
      ++closed_;
    }
  }

  // Answers one request; true when the connection is kept for the next.
  bool Handle(int conn, std::string& buffered) {
    char buf[1024];
    while (buffered.find("\r\n\r\n") == std::string::npos) {
      if (!WaitReadable(conn)) return false;
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) return false;
      buffered.append(buf, static_cast<size_t>(n));
    }
    const std::string head = buffered.substr(0, buffered.find("\r\n\r\n") + 4);
    buffered.erase(0, head.size());
    ++requests_;
    const size_t start = head.find(' ') + 1;
    const std::string path = head.substr(start, head.find(' ', start) - start);
    if (path == "/hang") {
      // Held open until the client closes it or the server stops.
      while (WaitReadable(conn) && ::recv(conn, buf, sizeof buf, 0) > 0) {
      }
      return false;
    }
    const bool keep = path == "/keep" || path == "/bye";
    const bool ok = path == "/ok" || keep;
    const bool error = path == "/error";
    const std::string body = ok ? "hello" : error ? "broken" : "not here";
    const std::string status = ok      ? "HTTP/1.1 200 OK"
                               : error ? "HTTP/1.1 500 Internal Server Error"
                                       : "HTTP/1.1 404 Not Found";
    const std::string reply = status + "\r\nContent-Length: " + std::to_string(body.size()) +
                              (keep ? "\r\nConnection: keep-alive" : "\r\nConnection: close") +
                              "\r\n\r\n" + body;
    [[maybe_unused]] ssize_t sent = ::send(conn, reply.data(), reply.size(), MSG_NOSIGNAL);
    return path == "/keep";
  }

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<int> connections_{0};
  std::atomic<int> closed_{0};
  std::thread thread_;
};
