/*
 * One process-wide atomic holds the number of the latest signal caught; the handler writes it and
 * Raised() polls it.
 */
#include "app/StopSignal.h"

#include <signal.h>

#include <atomic>
#include <csignal>

namespace app {
namespace {

std::atomic<int> raised{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may touch only lock-free flags");

extern "C" void OnStopSignal(int signal) {
  raised.store(signal, std::memory_order_relaxed);
}

void Handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

// SA_RESTART resumes many interrupted system calls rather than failing them with EINTR, so a stop
// is noticed only by polling Raised().
void StopSignal::Install() {
  // SA_RESETHAND: the handler runs once, then a second signal has its default effect.
  for (int signal : {SIGINT, SIGTERM}) Handle(signal, OnStopSignal, SA_RESETHAND | SA_RESTART);
}

void StopSignal::Uninstall() {
  for (int signal : {SIGINT, SIGTERM}) Handle(signal, SIG_DFL, 0);
  // Cleared after both defaults are back, so no late handler run can leave a stale signal for the
  // next Install().
  raised.store(0);
}

int StopSignal::Raised() {
  return raised.load(std::memory_order_relaxed);
}

const char* StopSignal::Name(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  return "a signal";
}

}  // namespace app
