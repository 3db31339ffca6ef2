#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace app {

// The page autoplay's connectivity probe fetches: a tiny HTTP server on 127.0.0.1 at a port of
// the system's choosing, on a thread of its own. A GET gets 200, anything else 405 and the
// connection closed. Several connections are served at once, each kept open for the next
// request (HTTP/1.1 keep-alive) until its client closes it or it idles too long; a request head
// must come whole within a short while. Stops with the object.
class ProbeServer {
 public:
  ProbeServer();
  ~ProbeServer();
  ProbeServer(const ProbeServer&) = delete;
  ProbeServer& operator=(const ProbeServer&) = delete;

  // False when no socket could be set up; the server then serves nothing.
  bool running() const { return thread_.joinable(); }
  // "http://127.0.0.1:<port>/"
  std::string url() const;
  // Requests answered so far.
  int requests() const { return requests_; }
  // Connections accepted so far.
  int connections() const { return connections_; }

 private:
  struct Peer;

  void Serve();
  void Accept(std::vector<Peer>& peers);
  // Reads what the peer sent and answers each whole request head; false to close it.
  bool Read(Peer& peer);
  // Answers one request head; false when the connection is to close after it.
  bool Answer(int connection, const std::string& head);

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace app
