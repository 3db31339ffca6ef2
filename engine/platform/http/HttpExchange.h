#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/platform/http/HttpResult.h"

namespace engine {

class HttpClient;

// What a finished transfer gives back.
struct HttpOutcome {
  HttpResult result = HttpResult::InProgress;
  int32_t responseCode = 0;  // 0 when no response came
  std::string body;
  std::string error;  // empty on success
};

// The part of a web request that its worker thread shares with the main thread: the fixed inputs
// and the stop flags. Both sides hold it by shared_ptr, so a request dropped mid-transfer, or an
// engine reset, never leaves the worker writing into freed memory.
class HttpExchange {
 public:
  // A time-out of 0 or less means none.
  HttpExchange(std::string url, double timeoutSeconds);
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  const std::string& url() const { return url_; }

  // The whole GET, on the calling (worker) thread, through that thread's handles.
  HttpOutcome Run(HttpClient& client);

  // Any thread: stops a transfer under way at once (the worker is woken from its wait).
  void Cancel();
  bool cancelled() const { return cancelled_; }

  // Set at an engine reset: whatever the transfer still delivers is dropped.
  void Abandon() { abandoned_ = true; }
  bool abandoned() const { return abandoned_; }

 private:
  const std::string url_;
  const long timeoutMs_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> abandoned_{false};
  std::mutex mutex_;
  void* multi_ = nullptr;  // the client's multi handle while Run waits on it, for Cancel to wake
};

}  // namespace engine
