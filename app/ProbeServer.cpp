#include "app/ProbeServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <string_view>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A request head longer than this is not a probe.
constexpr size_t kMaxHead = 8192;
// How long a connection may take to send a request head, once connected or once begun.
constexpr auto kReadTimeout = std::chrono::milliseconds(2000);
// How long an answered connection is kept open for its next request.
constexpr auto kIdleTimeout = std::chrono::milliseconds(30000);
// Open connections at most; a new one beyond that closes the oldest.
constexpr size_t kMaxConnections = 16;

// False when the reply could not go out whole at once: the client does not read, drop it.
bool Send(int connection, const std::string& status, const std::string& body, bool keepAlive) {
  const std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain" +
                            "\r\nContent-Length: " + std::to_string(body.size()) +
                            (keepAlive ? "\r\nConnection: keep-alive" : "\r\nConnection: close") +
                            "\r\n\r\n" + body;
  size_t sent = 0;
  while (sent < reply.size()) {
    const ssize_t n =
        ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// HTTP/1.1 keeps the connection unless the client asks to close it; older versions close.
bool KeepsAlive(std::string_view head) {
  const size_t lineEnd = head.find("\r\n");
  if (!head.substr(0, lineEnd).ends_with(" HTTP/1.1")) return false;
  for (size_t at = lineEnd + 2; at < head.size();) {
    const size_t next = head.find("\r\n", at);
    if (next == std::string_view::npos) break;
    const std::string line = Lower(head.substr(at, next - at));
    if (line.starts_with("connection:") && line.find("close") != std::string::npos) return false;
    at = next + 2;
  }
  return true;
}

}  // namespace

struct ProbeServer::Peer {
  int fd = -1;
  std::string pending;  // bytes of a request head not yet whole
  Clock::time_point deadline;
};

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

void ProbeServer::Serve() {
  std::vector<Peer> peers;
  std::vector<pollfd> fds;
  for (;;) {
    fds.assign({{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}});
    Clock::time_point next = Clock::time_point::max();
    for (const Peer& peer : peers) {
      fds.push_back({peer.fd, POLLIN, 0});
      next = std::min(next, peer.deadline);
    }
    int waitMs = -1;
    if (!peers.empty()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
      waitMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    if (::poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) break;
    if (fds[0].revents) break;

    const Clock::time_point now = Clock::now();
    for (size_t i = 0; i < peers.size(); ++i) {
      // A head sent a byte at a time still has to be whole by its deadline.
      const bool keep = (!fds[i + 2].revents || Read(peers[i])) && now < peers[i].deadline;
      if (keep) continue;
      ::close(peers[i].fd);
      peers[i].fd = -1;
    }
    std::erase_if(peers, [](const Peer& peer) { return peer.fd < 0; });
    if (fds[1].revents & POLLIN) Accept(peers);
  }
  for (const Peer& peer : peers) ::close(peer.fd);
}

void ProbeServer::Accept(std::vector<Peer>& peers) {
  const int connection = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (connection < 0) return;
  ++connections_;
  // The answer is one small write: it should leave at once, not wait for an acknowledgement.
  const int on = 1;
  ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (peers.size() >= kMaxConnections) {
    ::close(peers.front().fd);
    peers.erase(peers.begin());
  }
  peers.push_back({connection, {}, Clock::now() + kReadTimeout});
}

bool ProbeServer::Read(Peer& peer) {
  char buffer[1024];
  const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, 0);
  if (n == 0) return false;
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  const bool began = peer.pending.empty();
  peer.pending.append(buffer, static_cast<size_t>(n));
  bool answered = false;
  for (size_t end = peer.pending.find("\r\n\r\n"); end != std::string::npos;
       end = peer.pending.find("\r\n\r\n")) {
    const std::string head = peer.pending.substr(0, end + 4);
    peer.pending.erase(0, end + 4);
    if (!Answer(peer.fd, head)) return false;
    answered = true;
  }
  if (peer.pending.size() > kMaxHead) return false;
  if (peer.pending.empty()) {
    if (answered) peer.deadline = Clock::now() + kIdleTimeout;
  } else if (began || answered) {
    peer.deadline = Clock::now() + kReadTimeout;
  }
  return true;
}

bool ProbeServer::Answer(int connection, const std::string& head) {
  ++requests_;
  // A body of another method is never read: the connection cannot go on after it.
  if (!head.starts_with("GET ")) {
    Send(connection, "405 Method Not Allowed", "GET only\n", false);
    return false;
  }
  const bool keepAlive = KeepsAlive(head);
  return Send(connection, "200 OK", "ok\n", keepAlive) && keepAlive;
}

}  // namespace app
