/*
 * Carries a GET from the main thread to a worker and its outcome back. Send makes the shared
 * exchange and starts the worker. The worker's outcome, or one made here for a refused address, a
 * failed start or an early abort, is posted to the main-thread executor and ends in Finish, which
 * stores it and raises the event. Posted work holds the request weakly, so a request dropped
 * meanwhile gets no result.
 */
#include "engine/platform/http/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Debug.h"
#include "engine/platform/http/HttpWorkers.h"
#include "engine/time/MainThreadExecutor.h"

namespace engine {
namespace {

bool IsWebAddress(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return head.starts_with("http://") || head.starts_with("https://");
}

HttpOutcome Failed(HttpResult result, std::string error) {
  HttpOutcome out;
  out.result = result;
  out.error = std::move(error);
  return out;
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  return std::make_shared<HttpRequest>(Key{}, std::move(url));
}

HttpRequest::HttpRequest(Key, std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
  if (exchange_) exchange_->Cancel();
}

void HttpRequest::Send() {
  if (sent_) {
    Debug::LogWarning("The web request for '" + url_ + "' was already sent");
    return;
  }
  sent_ = true;
  if (!IsWebAddress(url_)) {
    PostOutcome(Failed(HttpResult::ConnectionError,
                       "Only http and https addresses can be requested: '" + url_ + "'"));
    return;
  }
  exchange_ = std::make_shared<HttpExchange>(url_, timeout_);
  std::weak_ptr<HttpRequest> self = weak_from_this();
  std::shared_ptr<HttpExchange> exchange = exchange_;
  // The exchange is held strongly so that its abandoned flag can be read again on the main thread,
  // as a reset may come between posting and delivery.
  const bool started = HttpWorkers::Start(exchange, [self, exchange](HttpOutcome outcome) {
    MainThreadExecutor::Post([self, exchange, outcome = std::move(outcome)]() mutable {
      if (exchange->abandoned()) return;
      if (auto request = self.lock()) request->Finish(std::move(outcome));
    });
  });
  if (!started) PostOutcome(Failed(HttpResult::ConnectionError, "Could not start the web request"));
}

HttpRequestWait HttpRequest::SendAndWait() {
  Send();
  return HttpRequestWait(shared_from_this());
}

void HttpRequest::Abort() {
  if (done_ || abortRequested_) return;
  abortRequested_ = true;
  if (exchange_) {
    // No outcome is posted here: one is already due from the worker or from a failed start, and
    // Finish turns it into Cancelled.
    exchange_->Cancel();
    return;
  }
  // Not under way (never sent, or refused at Send): the abort is the only result to come.
  if (!sent_) {
    // Counts as sent from now on, so a later Send only warns and starts no transfer.
    sent_ = true;
    PostOutcome(Failed(HttpResult::Cancelled, "Request aborted"));
  }
}

void HttpRequest::PostOutcome(HttpOutcome outcome) {
  std::weak_ptr<HttpRequest> self = weak_from_this();
  MainThreadExecutor::Post([self, outcome = std::move(outcome)]() mutable {
    if (auto request = self.lock()) request->Finish(std::move(outcome));
  });
}

void HttpRequest::Finish(HttpOutcome outcome) {
  // The first outcome to arrive stands, so the event is raised at most once.
  if (done_) return;
  // An abort wins over whatever the transfer managed before it was seen.
  outcome_ =
      abortRequested_ ? Failed(HttpResult::Cancelled, "Request aborted") : std::move(outcome);
  done_ = true;
  completed.Invoke(*this);
}

}  // namespace engine
