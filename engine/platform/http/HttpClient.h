#pragma once

namespace engine {

// One worker's curl handles, kept from one transfer to the next: a host asked again is reached
// on the connection left open the last time, with no new connect. Used by one thread at a time.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // False when curl could not make its handles; no transfer can run then.
  bool ready() const { return easy_ && multi_; }
  // The curl easy and multi handles.
  void* easy() const { return easy_; }
  void* multi() const { return multi_; }

 private:
  void* easy_ = nullptr;
  void* multi_ = nullptr;
};

}  // namespace engine
