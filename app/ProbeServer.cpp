#include "app/ProbeServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace app {
namespace {

// A request head longer than this is not a probe.
constexpr size_t kMaxHead = 8192;
// How long a connection may take to send its request head.
constexpr int kReadTimeoutMs = 2000;

void Send(int connection, const std::string& status, const std::string& body) {
  const std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain" +
                            "\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
  size_t sent = 0;
  while (sent < reply.size()) {
    const ssize_t n = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

ProbeServer::ProbeServer() {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  const bool ready = ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(listen_, 8) == 0 &&
                     ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                     ::pipe2(wake_, O_CLOEXEC) == 0;
  if (!ready) return;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

ProbeServer::~ProbeServer() {
  if (thread_.joinable()) {
    const char stop = 's';
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : {listen_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

std::string ProbeServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

bool ProbeServer::WaitReadable(int fd, int timeoutMs) const {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (;;) {
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready <= 0 || fds[1].revents) return false;
    if (fds[0].revents) return true;
  }
}

void ProbeServer::Serve() {
  while (WaitReadable(listen_, -1)) {
    const int connection = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

void ProbeServer::Answer(int connection) {
  std::string head;
  char buffer[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > kMaxHead || !WaitReadable(connection, kReadTimeoutMs)) return;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<size_t>(n));
  }
  ++requests_;
  if (!head.starts_with("GET ")) {
    Send(connection, "405 Method Not Allowed", "GET only\n");
    return;
  }
  Send(connection, "200 OK", "ok\n");
}

}  // namespace app
