#pragma once

#include <cstdint>

namespace engine {

// The pointer callbacks a component takes; a set of these flags.
enum class PointerEvent : uint8_t {
  None = 0,
  Down = 1 << 0,
  Up = 1 << 1,
  Click = 1 << 2,
  BeginDrag = 1 << 3,
  Drag = 1 << 4,
  EndDrag = 1 << 5,
};

constexpr PointerEvent operator|(PointerEvent a, PointerEvent b) {
  return static_cast<PointerEvent>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Contains(PointerEvent set, PointerEvent e) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(e)) != 0;
}

// Mixed into a component that wants pointer events: it names the callbacks it overrides, so
// the event system knows where an event stops on its way up the hierarchy. A component that
// is not a PointerHandler never receives pointer events and never stops one.
//
//   class HoldButton : public engine::Behaviour, public engine::PointerHandler {
//    public:
//     HoldButton() : PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Up) {}
//     void OnPointerDown(engine::PointerEventData&) override;
//     void OnPointerUp(engine::PointerEventData&) override;
//   };
class PointerHandler {
 public:
  // Wakes the event system, so a handler alone is enough for touches to reach it.
  explicit PointerHandler(PointerEvent handled);
  virtual ~PointerHandler() = default;
  PointerHandler(const PointerHandler&) = delete;
  PointerHandler& operator=(const PointerHandler&) = delete;

  PointerEvent handledPointerEvents() const { return handled_; }
  bool HandlesPointerEvent(PointerEvent e) const { return Contains(handled_, e); }

 private:
  PointerEvent handled_;
};

}  // namespace engine
