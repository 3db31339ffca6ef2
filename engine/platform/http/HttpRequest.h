#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/http/HttpExchange.h"
#include "engine/platform/http/HttpRequestWait.h"
#include "engine/platform/http/HttpResult.h"

namespace engine {

// An asynchronous GET. Send() hands the transfer to a worker thread; its result comes back
// through the main-thread executor, so a request is never seen done in the frame it was sent,
// whatever the network does. Only http:// and https:// addresses are fetched; any other fails
// in a later frame without touching the network. Main thread only.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  struct Key {
    explicit Key() = default;
  };

 public:
  static std::shared_ptr<HttpRequest> Get(std::string url);
  // Made by Get only.
  HttpRequest(Key, std::string url);
  // Dropping a request stops its transfer.
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& url() const { return url_; }
  // Seconds of wall time for the whole transfer; 0 (the default) waits as long as it takes.
  // Read at Send.
  float timeout() const { return timeout_; }
  void SetTimeout(float seconds) { timeout_ = seconds; }

  // Once per request; a second call only warns.
  void Send();
  // Send, then a wait for the routine: `co_await request->SendAndWait();`.
  HttpRequestWait SendAndWait();
  // Stops the request: unless it is done already, it ends as Cancelled in a later frame.
  void Abort();

  bool isSent() const { return sent_; }
  bool isDone() const { return done_; }
  HttpResult result() const { return outcome_.result; }
  int32_t responseCode() const { return outcome_.responseCode; }
  // The response body, kept also for protocol errors.
  const std::string& text() const { return outcome_.body; }
  // Empty on success.
  const std::string& error() const { return outcome_.error; }

  // Raised on the main thread when the request is done, after its state is set.
  Event<const HttpRequest&> completed;

 private:
  // Delivers an outcome in a later frame, from whatever thread has it.
  void PostOutcome(HttpOutcome outcome);
  void Finish(HttpOutcome outcome);

  std::string url_;
  float timeout_ = 0.0f;
  bool sent_ = false;
  bool done_ = false;
  bool abortRequested_ = false;
  std::shared_ptr<HttpExchange> exchange_;
  HttpOutcome outcome_;
};

}  // namespace engine
