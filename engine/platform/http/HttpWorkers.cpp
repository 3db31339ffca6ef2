#include "engine/platform/http/HttpWorkers.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/http/HttpClient.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/MainThreadExecutor.h"

namespace engine {
namespace {

// Idle threads kept for the next transfers: the game asks one page at a time.
constexpr size_t kMaxIdle = 4;
// How long WaitUntilIdle watches before it sleeps.
constexpr std::chrono::microseconds kSpin{500};

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// One pooled thread. Every field but `thread` is guarded by the registry's mutex.
struct Worker {
  std::thread thread;
  std::shared_ptr<HttpExchange> exchange;  // the transfer handed over; empty while idle
  std::function<void(HttpOutcome)> deliver;
  bool quit = false;   // end once the transfer in hand is done
  bool ended = false;  // the thread has left its loop and can be joined
  std::condition_variable wake;
};

using Workers = std::vector<std::unique_ptr<Worker>>;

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

  bool Start(std::shared_ptr<HttpExchange> exchange, std::function<void(HttpOutcome)> deliver) {
    Workers finished;
    Worker* handed = nullptr;
    std::string failure;
    {
      std::lock_guard lock(mutex_);
      TakeEnded(finished);
      if (idle_.empty()) {
        failure = Spawn(std::move(exchange), std::move(deliver));
      } else {
        handed = idle_.back();
        idle_.pop_back();
        Hand(*handed, std::move(exchange), std::move(deliver));
      }
    }
    if (handed) handed->wake.notify_one();
    for (auto& w : finished) w->thread.join();
    // Logged outside the lock: a log listener may well start a request of its own.
    if (!failure.empty()) Debug::LogError("Could not start a web request thread: " + failure);
    return failure.empty();
  }

  size_t Running() {
    std::lock_guard lock(mutex_);
    return busy_;
  }

  size_t Threads() {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(workers_.begin(), workers_.end(), [](const auto& w) { return !w->ended; }));
  }

  void WaitUntilIdle() {
    // Asked every frame, and mostly nothing is under way. The count falls after the delivery,
    // so what was delivered is seen here.
    if (busy_.load(std::memory_order_acquire) == 0) return;
    // A page from this machine comes back within a fraction of a millisecond: watching for it
    // spares the wake-up of a thread put to sleep, which costs about as much again.
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (std::chrono::steady_clock::now() < until) {
      if (busy_.load(std::memory_order_acquire) == 0) return;
      Relax();
    }
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return busy_ == 0; });
  }

  void StopAll() {
    Workers all;
    std::vector<std::shared_ptr<HttpExchange>> underWay;
    {
      std::lock_guard lock(mutex_);
      all.swap(workers_);
      idle_.clear();
      for (auto& w : all) {
        w->quit = true;
        if (w->exchange) underWay.push_back(w->exchange);
      }
    }
    for (auto& exchange : underWay) {
      exchange->Abandon();
      exchange->Cancel();
    }
    for (auto& w : all) w->wake.notify_one();
    for (auto& w : all) w->thread.join();
  }

 private:
  void Hand(Worker& w, std::shared_ptr<HttpExchange> exchange,
            std::function<void(HttpOutcome)> deliver) {
    w.exchange = std::move(exchange);
    w.deliver = std::move(deliver);
    ++busy_;
  }

  // Under the lock; the new thread waits for it before it looks at its transfer. Empty, or why
  // no thread could be started.
  std::string Spawn(std::shared_ptr<HttpExchange> exchange,
                    std::function<void(HttpOutcome)> deliver) {
    workers_.push_back(std::make_unique<Worker>());
    Worker& w = *workers_.back();
    Hand(w, std::move(exchange), std::move(deliver));
    try {
      w.thread = std::thread([this, &w] { Serve(w); });
    } catch (const std::system_error& e) {
      workers_.pop_back();
      --busy_;
      return e.what()[0] ? e.what() : "unknown error";
    }
    return {};
  }

  void TakeEnded(Workers& finished) {
    auto split =
        std::partition(workers_.begin(), workers_.end(), [](const auto& w) { return !w->ended; });
    std::move(split, workers_.end(), std::back_inserter(finished));
    workers_.erase(split, workers_.end());
  }

  // The thread's loop: runs what it is handed until told to quit or there are idle threads
  // enough. Its handles go with it, outside the lock.
  void Serve(Worker& w) {
    HttpClient client;
    std::unique_lock lock(mutex_);
    for (;;) {
      w.wake.wait(lock, [&w] { return w.exchange || w.quit; });
      if (!w.exchange) break;
      std::shared_ptr<HttpExchange> exchange = w.exchange;
      std::function<void(HttpOutcome)> deliver = std::move(w.deliver);
      lock.unlock();
      HttpOutcome outcome = exchange->Run(client);
      // Delivered and idle again in one step: whoever sees the outcome finds this thread free.
      lock.lock();
      if (!exchange->abandoned()) deliver(std::move(outcome));
      w.exchange.reset();
      if (--busy_ == 0) settled_.notify_all();
      if (w.quit || idle_.size() >= kMaxIdle) break;
      idle_.push_back(&w);
    }
    w.ended = true;
  }

  std::mutex mutex_;
  std::condition_variable settled_;  // busy_ fell to 0
  Workers workers_;
  std::vector<Worker*> idle_;    // most recently idle last
  std::atomic<size_t> busy_{0};  // written under the lock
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
  return r.Start(std::move(exchange), std::move(deliver));
}

size_t HttpWorkers::Running() {
  return registry().Running();
}

size_t HttpWorkers::Threads() {
  return registry().Threads();
}

void HttpWorkers::WaitUntilIdle() {
  registry().WaitUntilIdle();
}

void HttpWorkers::Reset() {
  registry().StopAll();
}

}  // namespace engine
