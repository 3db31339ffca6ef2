#include "engine/platform/http/HttpWorkers.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/MainThreadExecutor.h"

namespace engine {
namespace {

struct Worker {
  std::thread thread;
  std::shared_ptr<HttpExchange> exchange;
  std::shared_ptr<std::atomic<bool>> ended;
};

class Registry {
 public:
  Registry() {
    // The workers post to the executor and may log: make both outlive this registry, whose
    // destructor is the last chance to join the threads at exit.
    MainThreadExecutor::Pending();
    Debug::LogEnabled();
    curl_global_init(CURL_GLOBAL_DEFAULT);
  }
  ~Registry() {
    StopAll();
    curl_global_cleanup();
  }

  void Add(Worker worker) {
    std::vector<Worker> finished;
    {
      std::lock_guard lock(mutex_);
      auto split = std::partition(workers_.begin(), workers_.end(),
                                  [](const Worker& w) { return !w.ended->load(); });
      std::move(split, workers_.end(), std::back_inserter(finished));
      workers_.erase(split, workers_.end());
      workers_.push_back(std::move(worker));
    }
    for (Worker& w : finished) w.thread.join();
  }

  size_t Running() {
    std::lock_guard lock(mutex_);
    return RunningLocked();
  }

  // Called by a worker as its last step; under the lock, so no waiter misses it.
  void MarkEnded(std::atomic<bool>& ended) {
    {
      std::lock_guard lock(mutex_);
      ended.store(true);
    }
    idle_.notify_all();
  }

  void WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return RunningLocked() == 0; });
  }

  void StopAll() {
    std::vector<Worker> all;
    {
      std::lock_guard lock(mutex_);
      all.swap(workers_);
    }
    for (Worker& w : all) {
      w.exchange->Abandon();
      w.exchange->Cancel();
    }
    for (Worker& w : all) w.thread.join();
  }

 private:
  size_t RunningLocked() const {
    return static_cast<size_t>(std::count_if(workers_.begin(), workers_.end(),
                                             [](const Worker& w) { return !w.ended->load(); }));
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<Worker> workers_;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

bool HttpWorkers::Start(std::shared_ptr<HttpExchange> exchange,
                        std::function<void(HttpOutcome)> deliver) {
  Registry& r = registry();
  FrameHooks::AddShutdownHandler("engine.http", [] { HttpWorkers::Reset(); });
  FrameHooks::AddResetHandler("engine.http", [] { HttpWorkers::Reset(); });
  auto ended = std::make_shared<std::atomic<bool>>(false);
  Worker worker{{}, exchange, ended};
  try {
    worker.thread = std::thread([exchange, deliver = std::move(deliver), ended] {
      HttpOutcome outcome = exchange->Run();
      if (!exchange->abandoned()) deliver(std::move(outcome));
      registry().MarkEnded(*ended);
    });
  } catch (const std::system_error& e) {
    Debug::LogError(std::string("Could not start a web request thread: ") + e.what());
    return false;
  }
  r.Add(std::move(worker));
  return true;
}

size_t HttpWorkers::Running() {
  return registry().Running();
}

void HttpWorkers::WaitUntilIdle() {
  registry().WaitUntilIdle();
}

void HttpWorkers::Reset() {
  registry().StopAll();
}

}  // namespace engine
