#include "engine/platform/http/HttpExchange.h"

#include <curl/curl.h>

#include <chrono>
#include <cmath>

#include "engine/platform/http/HttpClient.h"

namespace engine {
namespace {

// Longest wait between two checks of the cancel flag when nothing wakes the worker.
constexpr int kPollMs = 1000;
// How long a transfer watches its sockets before it sleeps on them: an answer from this machine
// comes within that, and a sleeping thread takes about as long again to wake.
constexpr std::chrono::microseconds kSpin{300};

// Curl takes any return other than the number of bytes handed in as a write error and ends the
// transfer, so the full size * count goes back.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Keeps the last status line, so a redirect's final answer is the one reported.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* target) {
  std::string line(data, size * count);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    *static_cast<std::string*>(target) = line;
  }
  return size * count;
}

// Rounds up, because Run reads 0 as no limit: 0.0004 s gives ceil(0.4) = 1 ms, where truncation
// would remove the time-out altogether.
long ToMilliseconds(double seconds) {
  return seconds > 0.0 ? static_cast<long>(std::ceil(seconds * 1000.0)) : 0L;
}

HttpOutcome Failure(HttpResult result, std::string error) {
  HttpOutcome out;
  out.result = result;
  out.error = std::move(error);
  return out;
}

}  // namespace

HttpExchange::HttpExchange(std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeoutMs_(ToMilliseconds(timeoutSeconds)) {}

void HttpExchange::Cancel() {
  // Set before taking the lock. If Run has not published its handle yet, its loop test sees the
  // flag on entry; if it has, the wakeup below ends the poll. Holding the lock during the wakeup
  // keeps Run from freeing the handle meanwhile.
  cancelled_ = true;
  std::lock_guard lock(mutex_);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpOutcome HttpExchange::Run(HttpClient& client) {
  if (cancelled_) return Failure(HttpResult::Cancelled, "Request aborted");
  if (!client.ready()) return Failure(HttpResult::ConnectionError, "Could not start the transfer");
  CURL* easy = static_cast<CURL*>(client.easy());
  CURLM* multi = static_cast<CURLM*>(client.multi());
  // Whatever the last transfer set is gone; its open connections stay with the multi handle.
  curl_easy_reset(easy);

  HttpOutcome out;
  std::string statusLine;
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
  // Redirects must not lead the probe anywhere but the web.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "CockpitDrive");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &out.body);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, KeepStatusLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &statusLine);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
  if (timeoutMs_ > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs_);
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    curl_easy_reset(easy);
    return Failure(HttpResult::ConnectionError, "Could not start the transfer");
  }
  {
    std::lock_guard lock(mutex_);
    multi_ = multi;
  }

  CURLcode code = CURLE_OK;
  const auto spinUntil = std::chrono::steady_clock::now() + kSpin;
  while (!cancelled_) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) code = msg->data.result;
      break;
    }
    const bool spin = std::chrono::steady_clock::now() < spinUntil;
    curl_multi_poll(multi, nullptr, 0, spin ? 0 : kPollMs, nullptr);
  }

  {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  // A finished transfer leaves its connection open for the next; a cut-off one closes it.
  curl_multi_remove_handle(multi, easy);
  const std::string why = detail[0] ? std::string(detail) : curl_easy_strerror(code);
  // The handle must not keep pointers into this call.
  curl_easy_reset(easy);

  if (cancelled_) return Failure(HttpResult::Cancelled, "Request aborted");
  out.responseCode = static_cast<int32_t>(status);
  if (code == CURLE_OPERATION_TIMEDOUT) {
    out.result = HttpResult::Timeout;
    out.error = "Request timeout: " + why;
  } else if (code != CURLE_OK) {
    out.result = HttpResult::ConnectionError;
    out.error = why;
  } else if (status >= 400) {
    out.result = HttpResult::ProtocolError;
    out.error = statusLine.empty() ? "HTTP error " + std::to_string(status) : statusLine;
  } else {
    out.result = HttpResult::Success;
  }
  return out;
}

}  // namespace engine
