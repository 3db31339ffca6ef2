#include "engine/render/PixelStore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

using Store = std::shared_ptr<std::vector<Color32>>;

// The stores given up, newest first. Never destroyed, so an image that outlives the statics
// can still give its store up.
std::deque<Store>& spares() {
  static auto* s = new std::deque<Store>;
  return *s;
}

// Stores made ready on a worker (PrepareSpares), not yet among the spares. Never destroyed, like
// the spares; the worker is joined at a reset.
struct Preparing {
  std::mutex mutex;
  std::deque<Store> ready;
  bool busy = false;  // the worker is still making stores
  std::thread worker;
};

Preparing& preparing() {
  static auto* p = new Preparing;
  return *p;
}

void JoinWorker() {
  Preparing& p = preparing();
  if (p.worker.joinable()) p.worker.join();
}

void InstallReset() {
  FrameHooks::AddResetHandler("engine.render.pixel_stores", [] { PixelStore::DropSpares(); });
}

// The stores the worker has made ready join the spares, newest first, within the bound.
void CollectReady() {
  Preparing& p = preparing();
  std::deque<Store> ready;
  {
    std::lock_guard lock(p.mutex);
    if (p.ready.empty()) return;
    ready.swap(p.ready);
  }
  std::deque<Store>& s = spares();
  for (Store& store : ready) s.push_front(std::move(store));
  while (s.size() > PixelStore::kSpares) s.pop_back();
}

size_t SparesOf(size_t count) {
  const std::deque<Store>& s = spares();
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [count](const Store& p) { return p->size() == count; }));
}

Store TakeSpare(size_t count) {
  CollectReady();
  std::deque<Store>& s = spares();
  const auto it =
      std::find_if(s.begin(), s.end(), [count](const Store& p) { return p->size() == count; });
  if (it == s.end()) return nullptr;
  Store taken = std::move(*it);
  s.erase(it);
  return taken;
}

// A photo's store is megabytes: with huge pages it faults in a few pages instead of thousands.
// Only advice: where the kernel has none to give, the store gets ordinary pages.
void AdviseHugePages(const void* data, size_t bytes) {
  constexpr size_t kHugePage = size_t{2} << 20;
  if (bytes < 2 * kHugePage) return;
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0 || page == static_cast<uintptr_t>(-1)) return;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t from = (start + page - 1) / page * page;
  const uintptr_t to = (start + bytes) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// A new store, its memory advised before it is first touched.
Store Fresh(size_t count, Color32 fill) {
  auto store = std::make_shared<std::vector<Color32>>();
  store->reserve(count);
  AdviseHugePages(store->data(), count * sizeof(Color32));
  store->assign(count, fill);
  return store;
}

Store CopyOf(const std::vector<Color32>& pixels) {
  auto store = std::make_shared<std::vector<Color32>>();
  store->reserve(pixels.size());
  AdviseHugePages(store->data(), pixels.size() * sizeof(Color32));
  store->assign(pixels.begin(), pixels.end());
  return store;
}

const std::vector<Color32>& NoPixels() {
  static const auto* none = new std::vector<Color32>;
  return *none;
}

}  // namespace

const std::vector<Color32>& PixelStore::read() const {
  return pixels_ ? *pixels_ : NoPixels();
}

std::vector<Color32>& PixelStore::write() {
  if (!pixels_) pixels_ = std::make_shared<std::vector<Color32>>();
  if (shared()) pixels_ = CopyOf(*pixels_);
  return *pixels_;
}

void PixelStore::MakeFilled(size_t count, Color32 fill) {
  if (pixels_) return;
  pixels_ = TakeSpare(count);
  if (pixels_)
    std::fill(pixels_->begin(), pixels_->end(), fill);
  else
    pixels_ = Fresh(count, fill);
}

std::vector<Color32>& PixelStore::MakeForOverwrite(size_t count) {
  if (pixels_ && !shared() && pixels_->size() == count) return *pixels_;
  Release();
  pixels_ = TakeSpare(count);
  if (!pixels_) pixels_ = Fresh(count, Color32());
  return *pixels_;
}

void PixelStore::Share(const PixelStore& other) {
  if (&other == this) return;
  Release();
  pixels_ = other.pixels_;
}

void PixelStore::PrepareSpares(size_t count) {
  if (count == 0) return;
  InstallReset();
  Preparing& p = preparing();
  {
    std::lock_guard lock(p.mutex);
    if (p.busy) return;
  }
  JoinWorker();
  CollectReady();
  const size_t have = SparesOf(count);
  if (have >= kSpares) return;
  const size_t missing = kSpares - have;
  {
    std::lock_guard lock(p.mutex);
    p.busy = true;
  }
  try {
    p.worker = std::thread([count, missing] {
      Preparing& to = preparing();
      for (size_t i = 0; i < missing; ++i) {
        Store store = Fresh(count, Color32());
        std::lock_guard lock(to.mutex);
        to.ready.push_back(std::move(store));
      }
      std::lock_guard lock(to.mutex);
      to.busy = false;
    });
  } catch (const std::system_error&) {
    // No thread to spare: the stores get made when first needed, as without this.
    std::lock_guard lock(p.mutex);
    p.busy = false;
  }
}

size_t PixelStore::SpareCount() {
  JoinWorker();
  CollectReady();
  return spares().size();
}

void PixelStore::DropSpares() {
  JoinWorker();
  {
    Preparing& p = preparing();
    std::lock_guard lock(p.mutex);
    p.ready.clear();
  }
  spares().clear();
}

void PixelStore::Release() {
  if (!pixels_) return;
  if (shared() || pixels_->empty()) {
    pixels_.reset();
    return;
  }
  InstallReset();
  std::deque<Store>& s = spares();
  s.push_front(std::move(pixels_));
  if (s.size() > kSpares) s.pop_back();
}

}  // namespace engine
