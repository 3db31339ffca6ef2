#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::optional<bool> developmentBuild;
  RuntimePlatform platform = RuntimePlatform::Android;
  std::optional<NetworkReachability> reachability;
  std::vector<Application::OpenedURL> opened;
  std::vector<pid_t> openers;
  bool launchOpener = false;
  std::string openerProgram = "xdg-open";
  bool quitRequested = false;
  bool focused = true;
  bool paused = false;
  int pauseRequest = -1;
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

template <class T, class U>
void Write(T State::*field, U value) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.*field = std::move(value);
}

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
    if (waitpid(pid, nullptr, flags) == 0) running.push_back(pid);
  }
  s.openers = std::move(running);
}

bool Launch(State& s, const std::string& url) {
  std::string program = s.openerProgram;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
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
  const std::optional<NetworkReachability> set = Read(&State::reachability);
  return set ? *set : Settings::CurrentNetworkReachability();
}

void Application::SetInternetReachability(NetworkReachability reachability) {
  Write(&State::reachability, reachability);
}

bool Application::OpenURL(const std::string& url) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  Reap(s, WNOHANG);
  OpenedURL record{url, IsWebAddress(url), false};
  if (!record.accepted) {
    Debug::LogWarning("Application.OpenURL: refused \"" + Printable(url) +
                      "\"; only http:// and https:// addresses open");
  } else if (s.launchOpener) {
    record.launched = Launch(s, url);
  }
  s.opened.push_back(record);
  return record.accepted;
}

std::vector<Application::OpenedURL> Application::OpenedURLs() {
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
  Reap(s, 0);
}

void Application::Quit() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.quitRequested = true;
}

bool Application::QuitRequested() {
  return Read(&State::quitRequested);
}

bool Application::isFocused() {
  return Read(&State::focused);
}

void Application::SetFocused(bool focused) {
  Write(&State::focused, focused);
}

bool Application::isPaused() {
  return Read(&State::paused);
}

void Application::SetPaused(bool paused) {
  Write(&State::paused, paused);
}

void Application::RequestPause(bool paused) {
  Write(&State::pauseRequest, paused ? 1 : 0);
}

int Application::TakePauseRequest() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const int request = s.pauseRequest;
  s.pauseRequest = -1;
  return request;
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
  Reap(s, 0);
  s.developmentBuild.reset();
  s.platform = RuntimePlatform::Android;
  s.reachability.reset();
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
