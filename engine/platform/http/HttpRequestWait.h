#pragma once

#include <memory>

#include "engine/time/Routine.h"

namespace engine {

class HttpRequest;

// Holds a routine until its request is done; goes on at once for a request already done.
class HttpRequestWait : public CustomYieldInstruction {
 public:
  explicit HttpRequestWait(std::shared_ptr<HttpRequest> request);
  bool keepWaiting() const override;
  const std::shared_ptr<HttpRequest>& request() const { return request_; }

 private:
  std::shared_ptr<HttpRequest> request_;
};

}  // namespace engine
