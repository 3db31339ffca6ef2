#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

// The pixels of an image. An image that reads another whole shares its store instead of copying
// it, and whichever side then writes gets a store of its own first, so neither ever sees the
// other's writes. Stores are shared, written and given up on the main thread only; a reader on
// another thread reads through an image that the main thread keeps alive and unwritten.
// A store given up while nobody shares it stays aside (kSpares at most, the newest kept) for
// the next image of its size, so that a photo a time does not map, fault in and zero megabytes.
class PixelStore {
 public:
  PixelStore() = default;
  ~PixelStore() { Release(); }
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;

  bool empty() const { return !pixels_; }
  // No pixels when there is no store.
  const std::vector<Color32>& read() const;
  // This side's own store (a shared one is copied first); no pixels when there is none.
  std::vector<Color32>& write();
  // A store of `count` pixels, each `fill`, unless there already is one.
  void MakeFilled(size_t count, Color32 fill);
  // A store of its own of `count` pixels for a caller about to write every one: what it holds
  // until then is left unspecified (a spare store keeps its old pixels).
  std::vector<Color32>& MakeForOverwrite(size_t count);
  // From now on this reads what `other` holds, sharing its store.
  void Share(const PixelStore& other);
  // Gives the store up: aside for a later image of its size when nobody shares it.
  void Release();

  // Makes spare stores of `count` pixels ready on a thread of its own (up to kSpares of that
  // size), so the next images of that size do not fault megabytes in on the main thread. A
  // store still being made when one is needed is not waited for.
  static void PrepareSpares(size_t count);
  // The stores set aside, once those being prepared are ready.
  static size_t SpareCount();
  // Lets the stores set aside go (at an engine reset).
  static void DropSpares();

  static constexpr size_t kSpares = 2;

 private:
  bool shared() const { return pixels_ && pixels_.use_count() > 1; }

  std::shared_ptr<std::vector<Color32>> pixels_;
};

}  // namespace engine
