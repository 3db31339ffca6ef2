/*
 * Ignores the signal before lowering the soft limit and undoes both in reverse, so no write meets
 * the lowered limit with the old handler.
 */
#include "engine/testing/FileSizeLimit.h"

#include <csignal>

namespace engine::testing {

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &old_);
  rlimit limit = old_;
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace engine::testing
