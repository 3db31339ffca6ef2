#pragma once

namespace app {

// SIGINT and SIGTERM ask the autoplay to stop: the handler only raises a flag, which the frame
// loop reads, so the run ends through its normal clean-up (a --fresh run's temporary dir goes).
// A second signal of the same kind ends the process at once, as if no handler were there.
class StopSignal {
 public:
  static void Install();
  // Back to the default handling, the flag lowered.
  static void Uninstall();
  // The signal that asked to stop; 0 while none has.
  static int Raised();
  // "SIGINT", "SIGTERM", else "a signal".
  static const char* Name(int signal);
};

}  // namespace app
