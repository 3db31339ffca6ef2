#include "engine/testing/Unprivileged.h"

#include <unistd.h>

namespace engine::testing {

Unprivileged::Unprivileged() {
  if (geteuid() != 0 || setegid(kNobody) != 0) return;
  switched_ = seteuid(kNobody) == 0;
  // Back to the whole root, not half of it.
  if (!switched_ && setegid(0) != 0) return;
}

Unprivileged::~Unprivileged() {
  if (!switched_ || seteuid(0) != 0) return;
  if (setegid(0) != 0) return;
}

}  // namespace engine::testing
