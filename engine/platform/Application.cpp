/*
 * Holds the application's process-wide state in one lazily made State and answers the static calls
 * from it. Plain fields go through Read, Write or an explicit lock on its mutex, while the flags
 * polled often are atomics that need no lock. OpenURL checks and records an address under that
 * lock and may start an opener process, whose pid stays listed until Reap collects it. Quit, focus
 * and pause calls only store values here for others to poll.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

constexpr int kNoReachability = -1;

struct State {
  std::mutex mutex;
  // Empty means no override, so the settings decide; a stored false is an override too.
  std::optional<bool> developmentBuild;
  RuntimePlatform platform = RuntimePlatform::Android;
  // The flags polled every frame are atomics: a lock each poll cost more than the frame's work.
  std::atomic<int> reachability{kNoReachability};  // kNoReachability: the settings decide
  std::vector<Application::OpenedURL> opened;
  std::vector<pid_t> openers;
  bool launchOpener = false;
  std::string openerProgram = "xdg-open";
  std::atomic<bool> quitRequested{false};
  std::atomic<bool> focused{true};
  std::atomic<bool> paused{false};
  // One slot, not a queue: -1 for none, 0 for resume, 1 for pause.
  std::atomic<int> pauseRequest{-1};
  int targetFrameRate = -1;
};

State& state() {
  static State s;
  return s;
}

// Every plain fact is read and written under the state's lock: workers read them too.
template <class T>
T Read(T State::*field) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.*field;
}

// U is deduced apart from T, so a plain bool can be written to the optional<bool> field.
template <class T, class U>
void Write(T State::*field, U value) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.*field = std::move(value);
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool HasControlCharacter(const std::string& text) {
  for (char c : text) {
    // Without the cast, bytes of UTF-8 text could be negative where char is signed and would count
    // as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

bool IsWebAddress(const std::string& url) {
  if (HasControlCharacter(url)) return false;
  for (const char* scheme : {"http://", "https://"}) {
    if (StartsWithNoCase(url, scheme) && url.size() > std::strlen(scheme)) return true;
  }
  return false;
}

// Control characters in a refused address would break the log line.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

// Collects openers that are done, so none is left a zombie.
void Reap(State& s, int flags) {
  std::vector<pid_t> running;
  for (pid_t pid : s.openers) {
    // With WNOHANG, waitpid gives 0 for a child still running, and only those stay listed. With
    // flags 0 it blocks until the child exits, so the list ends up empty. A pid that waitpid fails
    // on is dropped as well.
    if (waitpid(pid, nullptr, flags) == 0) running.push_back(pid);
  }
  s.openers = std::move(running);
}

bool Launch(State& s, const std::string& url) {
  // Copies, because argv wants writable char pointers; they live until posix_spawnp returns, which
  // is long enough.
  std::string program = s.openerProgram;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not through errno. The caller holds the state's
  // lock, which guards the openers list below.
  int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Debug::LogWarning("Application.OpenURL: cannot start " + program + ": " + std::strerror(error));
    return false;
  }
  s.openers.push_back(pid);
  return true;
}

}  // namespace

bool Application::isDevelopmentBuild() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // The settings are read even when an override is set, since value_or takes its fallback as an
  // evaluated argument.
  return s.developmentBuild.value_or(Settings::Current().developmentBuild);
}

void Application::SetDevelopmentBuild(bool developmentBuild) {
  Write(&State::developmentBuild, developmentBuild);
}

std::string Application::identifier() {
  return Settings::Current().applicationIdentifier;
}

RuntimePlatform Application::platform() {
  return Read(&State::platform);
}

void Application::SetPlatform(RuntimePlatform platform) {
  Write(&State::platform, platform);
}

NetworkReachability Application::internetReachability() {
  const int set = state().reachability.load(std::memory_order_acquire);
  return set != kNoReachability ? static_cast<NetworkReachability>(set)
                                : Settings::CurrentNetworkReachability();
}

void Application::SetInternetReachability(NetworkReachability reachability) {
  state().reachability.store(static_cast<int>(reachability), std::memory_order_release);
}

bool Application::OpenURL(const std::string& url) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Each call first collects finished openers without waiting, so the list does not grow with
  // every address opened.
  Reap(s, WNOHANG);
  OpenedURL record{url, IsWebAddress(url), false};
  if (!record.accepted) {
    Debug::LogWarning("Application.OpenURL: refused \"" + Printable(url) +
                      "\"; only http:// and https:// addresses open");
  } else if (s.launchOpener) {
    record.launched = Launch(s, url);
  }
  s.opened.push_back(record);
  // Tells only whether the address passed the check: with the opener off, or when its start fails,
  // the answer is still true and the record's launched stays false.
  return record.accepted;
}

std::vector<Application::OpenedURL> Application::OpenedURLs() {
  // A copy made under the lock, so later calls to OpenURL do not change what the caller holds.
  return Read(&State::opened);
}

void Application::SetLaunchOpener(bool launch) {
  Write(&State::launchOpener, launch);
}

void Application::SetOpenerProgram(const std::string& program) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.openerProgram = program;
}

void Application::WaitForOpeners() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Blocks with the lock held, so other calls that need the lock wait until the last opener exits;
  // the atomic flags stay readable.
  Reap(s, 0);
}

void Application::Quit() {
  state().quitRequested.store(true, std::memory_order_release);
}

bool Application::QuitRequested() {
  return state().quitRequested.load(std::memory_order_acquire);
}

bool Application::isFocused() {
  return state().focused.load(std::memory_order_acquire);
}

void Application::SetFocused(bool focused) {
  state().focused.store(focused, std::memory_order_release);
}

bool Application::isPaused() {
  return state().paused.load(std::memory_order_acquire);
}

void Application::SetPaused(bool paused) {
  state().paused.store(paused, std::memory_order_release);
}

void Application::RequestPause(bool paused) {
  // A newer request replaces an undelivered one: pause then resume before the next take leaves
  // only the 0. The paused flag itself is not touched.
  state().pauseRequest.store(paused ? 1 : 0, std::memory_order_release);
}

int Application::TakePauseRequest() {
  std::atomic<int>& request = state().pauseRequest;
  // Most frames have none: only a waiting request is swapped out.
  if (request.load(std::memory_order_acquire) == -1) return -1;
  // The exchange reads and clears in one step, so a request goes to one caller only; if another
  // thread took it after the load above, this returns -1.
  return request.exchange(-1, std::memory_order_acq_rel);
}

int Application::targetFrameRate() {
  return Read(&State::targetFrameRate);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  Write(&State::targetFrameRate, framesPerSecond);
}

void Application::Reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Waits for running openers before anything is cleared, so no child is left uncollected.
  Reap(s, 0);
  s.developmentBuild.reset();
  s.platform = RuntimePlatform::Android;
  // Readers of the atomics take no lock, so during a reset they may see some flags already back
  // and others not yet.
  s.reachability = kNoReachability;
  s.opened.clear();
  s.launchOpener = false;
  s.openerProgram = "xdg-open";
  s.quitRequested = false;
  s.focused = true;
  s.paused = false;
  s.pauseRequest = -1;
  s.targetFrameRate = -1;
}

}  // namespace engine
