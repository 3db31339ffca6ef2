#pragma once

#include <sys/types.h>

namespace engine::testing {

// Permission bits only bind a process that is not root: while this lives, a root process acts
// as the unprivileged user "nobody", so a read-only dir or an unreadable file really refuses it.
// Anything it should still reach must be open to others.
class Unprivileged {
 public:
  Unprivileged();
  ~Unprivileged();
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

  static constexpr uid_t kNobody = 65534;

 private:
  bool switched_ = false;
};

}  // namespace engine::testing
