#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace app {

// The page autoplay's connectivity probe fetches: a tiny HTTP server on 127.0.0.1 at a port of
// the system's choosing, on a thread of its own. A GET gets 200, anything else 405; one
// connection at a time, each given a short while to send its request. Stops with the object.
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

 private:
  void Serve();
  void Answer(int connection);
  // Waits until fd can be read; false once the server is told to stop, or after timeoutMs.
  bool WaitReadable(int fd, int timeoutMs) const;

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace app
