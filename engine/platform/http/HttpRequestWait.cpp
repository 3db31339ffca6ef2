/*
 * Keeps a request alive while a routine waits on it; a null request counts as finished.
 */
#include "engine/platform/http/HttpRequestWait.h"

#include "engine/platform/http/HttpRequest.h"

namespace engine {

HttpRequestWait::HttpRequestWait(std::shared_ptr<HttpRequest> request)
    : request_(std::move(request)) {}

bool HttpRequestWait::keepWaiting() const {
  return request_ && !request_->isDone();
}

}  // namespace engine
