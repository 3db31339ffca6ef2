#pragma once

#include <string>
#include <vector>

#include "engine/platform/NetworkReachability.h"
#include "engine/platform/RuntimePlatform.h"

namespace engine {

// The running application: its identity, the browser opener, quit, focus and pause state.
// The frame loop reads QuitRequested() and dispatches pause and focus callbacks; this class only
// holds the state. Safe to call from any thread.
class Application {
 public:
  struct OpenedURL {
    std::string url;
    bool accepted = false;  // an http:// or https:// address
    bool launched = false;  // the opener was started for it
  };

  static bool isDevelopmentBuild();
  static void SetDevelopmentBuild(bool developmentBuild);
  static std::string identifier();
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);

  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Opens http:// and https:// addresses only; anything else gets a warning and nothing opens.
  // The opener gets the address as its one argument, never through a shell. Every call is
  // recorded; the opener only starts after SetLaunchOpener(true) (the app does it when a display
  // exists), so tests and headless runs open nothing. Answers whether the address was accepted.
  static bool OpenURL(const std::string& url);
  static std::vector<OpenedURL> OpenedURLs();
  static void SetLaunchOpener(bool launch);
  // The program started for an address, looked up on PATH; "xdg-open" by default.
  static void SetOpenerProgram(const std::string& program);
  // Waits until every opener started so far has exited.
  static void WaitForOpeners();

  static void Quit();
  static bool QuitRequested();

  static bool isFocused();
  static void SetFocused(bool focused);
  static bool isPaused();
  static void SetPaused(bool paused);
  // What the OS does to the app from outside the frame loop (an SDK's full-screen activity
  // sending it to the background and back); the loop delivers it at the start of its next frame.
  static void RequestPause(bool paused);
  // The request made last and not yet delivered: 1 pause, 0 resume, -1 none. Clears it.
  static int TakePauseRequest();

  // Frames per second the loop aims at; -1 lets the platform choose.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Every override, record and flag back to its start value.
  static void Reset();
};

}  // namespace engine
