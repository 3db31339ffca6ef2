/*
 * Each building call forwards to the SequenceCore behind the handle and returns the handle, so
 * calls chain. A refusal shows only as the core's warning, because the bool it returns is dropped
 * here. A nested sequence takes the same path as a tween, through a plain handle on the same core.
 */
#include "packages/tween/Sequence.h"

#include "packages/tween/TweenManager.h"

namespace tween {

Sequence Sequence::Create(const engine::Object& owner) {
  auto core = std::make_shared<SequenceCore>();
  TweenManager::Get().Add(core, owner, owner);
  return Sequence(core);
}

// The unchecked cast relies on Create, which wraps a SequenceCore, and on the constructor from a
// core being private. An empty handle gives null after the warning, and the building calls then
// change nothing.
SequenceCore* Sequence::sequence() const {
  if (!core_) engine::Debug::LogWarning("Sequence: an empty sequence handle; use Sequence::Create");
  return static_cast<SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
  if (SequenceCore* s = sequence()) s->Append(tween.core());
  return *this;
}

Sequence& Sequence::Append(const Sequence& other) {
  return Append(other.AsTween());
}

Sequence& Sequence::Join(const Tween& tween) {
  if (SequenceCore* s = sequence()) s->Join(tween.core());
  return *this;
}

Sequence& Sequence::Join(const Sequence& other) {
  return Join(other.AsTween());
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (SequenceCore* s = sequence()) s->Insert(at, tween.core());
  return *this;
}

Sequence& Sequence::Insert(float at, const Sequence& other) {
  return Insert(at, other.AsTween());
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* s = sequence()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* s = sequence()) s->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (SequenceCore* s = sequence()) s->AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  if (SequenceCore* s = sequence()) s->InsertCallback(at, std::move(callback));
  return *this;
}

}  // namespace tween
