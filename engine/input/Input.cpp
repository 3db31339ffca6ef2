#include "engine/input/Input.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "engine/platform/Debug.h"
#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

// Ended and canceled touches stay in the list for one frame so game code can see them; this tells
// them from fingers still on the glass.
bool IsDown(const Touch& t) {
  return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

}  // namespace

struct Input::State {
  struct Queued {
    Action action;
    int fingerId;
    std::optional<Vector2> position;
  };
  std::deque<Queued> queue;
  std::vector<Touch> touches;
  std::map<int, Vector2> fingersDown;  // every finger on the glass, delivered or not
  std::set<int> ignored;               // down but not delivered (multi-touch off)
  bool multiTouch = true;
  std::map<std::string, float> axes;
  std::set<std::string> warnedAxes;
  Vector2 mousePosition;
  Vector2 mouseDelta;
  bool mouseHeld = false;
  bool mouseDown = false;
  bool mouseUp = false;
};

Input::State& Input::state() {
  static State s;
  return s;
}

void Input::EnsureInstalled() {
  static bool installed = false;
  if (installed) return;
  // The hooks outlive a Reset, so this flag lives outside State and they are added once.
  installed = true;
  FrameHooks::Add(FramePhase::Input, "engine.input", [] { Step(); });
  FrameHooks::AddResetHandler("engine.input", [] { Reset(); });
}

void Input::Reset() {
  // Replacing the whole state also turns multi-touch back on and forgets axis values and given
  // warnings.
  state() = State{};
}

int Input::touchCount() {
  return static_cast<int>(state().touches.size());
}

const std::vector<Touch>& Input::touches() {
  return state().touches;
}

Touch Input::GetTouch(int index) {
  const auto& touches = state().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Debug::LogWarning("Input.GetTouch(" + std::to_string(index) + "): only " +
                      std::to_string(touches.size()) + " touches this frame");
    return Touch{};
  }
  return touches[static_cast<size_t>(index)];
}

bool Input::multiTouchEnabled() {
  return state().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) {
  EnsureInstalled();
  // The touches themselves change in the next Step, which cancels the surplus ones.
  state().multiTouch = enabled;
}

Vector2 Input::mousePosition() {
  return state().mousePosition;
}

bool Input::GetMouseButton(int button) {
  return button == 0 && state().mouseHeld;
}
bool Input::GetMouseButtonDown(int button) {
  return button == 0 && state().mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && state().mouseUp;
}

float Input::GetAxis(const std::string& name) {
  return GetAxisRaw(name);
}

float Input::GetAxisRaw(const std::string& name) {
  State& s = state();
  if (name == "Mouse X") return s.mouseDelta.x * kMouseAxisPerPixel;
  if (name == "Mouse Y") return s.mouseDelta.y * kMouseAxisPerPixel;
  // A set value comes before the built-in zero, so "Horizontal" reads 0 until it has been set.
  if (auto it = s.axes.find(name); it != s.axes.end()) return it->second;
  if (name == "Horizontal" || name == "Vertical") return 0.0f;
  // The insert succeeds once per name, which limits the warning to the first read.
  if (s.warnedAxes.insert(name).second)
    Debug::LogWarning("Input: no axis named '" + name + "'; it reads 0");
  return 0.0f;
}

void Input::SetAxis(const std::string& name, float value) {
  state().axes[name] = value;
}

size_t Input::queuedActions() {
  return state().queue.size();
}

void Input::Enqueue(Action action, int fingerId, std::optional<Vector2> position) {
  EnsureInstalled();
  state().queue.push_back({action, fingerId, position});
}

void Input::Step() {
  State& s = state();
  std::erase_if(s.touches, [](const Touch& t) { return !IsDown(t); });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  if (!s.multiTouch)
    for (size_t i = 1; i < s.touches.size(); ++i) {
      s.touches[i].phase = TouchPhase::Canceled;
      s.ignored.insert(s.touches[i].fingerId);
    }

  // With multi-touch off, a finger that goes down as the delivered one lifts waits a frame,
  // so no frame shows two touches.
  auto waitsForLift = [&s](const State::Queued& q) {
    return !s.multiTouch && q.action == Action::Press && !s.touches.empty() &&
           std::none_of(s.touches.begin(), s.touches.end(), IsDown);
  };
  // One step per finger and frame, so a press, a move and a release queued together play out
  // over three frames as they would on a real screen.
  // The fingers stepped this frame, and the queue turned once round in place: what waits goes
  // to its back in order. Both keep their room from frame to frame.
  static std::vector<int> stepped;
  stepped.clear();
  for (size_t n = s.queue.size(); n > 0; --n) {
    State::Queued q = s.queue.front();
    s.queue.pop_front();
    const bool again = std::find(stepped.begin(), stepped.end(), q.fingerId) != stepped.end();
    if (!again) stepped.push_back(q.fingerId);
    if (again || waitsForLift(q)) {
      s.queue.push_back(q);
      continue;
    }
    Apply(q.action, q.fingerId, q.position);
  }
  UpdateMouse();
}

void Input::Apply(Action action, int fingerId, std::optional<Vector2> position) {
  State& s = state();
  const auto down = s.fingersDown.find(fingerId);
  if (action == Action::Press) {
    if (down != s.fingersDown.end()) {
      Debug::LogWarning("Input: finger " + std::to_string(fingerId) + " is already down");
      return;
    }
    const Vector2 at = position.value_or(Vector2::zero());
    // Recorded even if the touch is then ignored, so the finger's later actions are not reported
    // as not down.
    s.fingersDown[fingerId] = at;
    const bool busy = std::any_of(s.touches.begin(), s.touches.end(), IsDown);
    if (!s.multiTouch && busy) {
      s.ignored.insert(fingerId);
      return;
    }
    s.touches.push_back({fingerId, at, Vector2::zero(), TouchPhase::Began});
    return;
  }
  if (down == s.fingersDown.end()) {
    Debug::LogWarning("Input: finger " + std::to_string(fingerId) + " is not down");
    return;
  }
  // An action without a position happens where the finger was last known to be.
  const Vector2 at = position.value_or(down->second);
  if (action == Action::Move) {
    down->second = at;
  } else {
    s.fingersDown.erase(down);
    // Lifting ends the ignoring, so the same finger can deliver a touch when next pressed.
    if (s.ignored.erase(fingerId)) return;
  }
  if (s.ignored.count(fingerId)) return;
  auto touch = std::find_if(s.touches.begin(), s.touches.end(),
                            [&](const Touch& t) { return t.fingerId == fingerId && IsDown(t); });
  if (touch == s.touches.end()) return;
  // The difference is taken before the position is overwritten: from (10, 10) to (13, 14) gives
  // (3, 4). A cancel keeps the old position and reports no movement.
  touch->deltaPosition = action == Action::Cancel ? Vector2::zero() : at - touch->position;
  if (action != Action::Cancel) touch->position = at;
  switch (action) {
    case Action::Move:
      // A move to the same point counts as no movement.
      touch->phase =
          touch->deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
      break;
    case Action::Release:
      touch->phase = TouchPhase::Ended;
      break;
    default:
      touch->phase = TouchPhase::Canceled;
      break;
  }
}

void Input::UpdateMouse() {
  State& s = state();
  const bool wasHeld = s.mouseHeld;
  // Down and up mark the change between no finger and some finger, so a second finger landing
  // while the first is held gives no new press.
  s.mouseHeld = std::any_of(s.touches.begin(), s.touches.end(), IsDown);
  s.mouseDown = s.mouseHeld && !wasHeld;
  s.mouseUp = wasHeld && !s.mouseHeld;
  s.mouseDelta = Vector2::zero();
  // With no touches left, the last position stays readable.
  if (s.touches.empty()) return;
  // A touch that has just ended is still in the list, so the release frame reports where it
  // lifted. If another finger remains, it becomes primary in the next step, and the delta is its
  // own movement, not the jump between the two.
  const Touch& primary = s.touches.front();
  s.mousePosition = primary.position;
  s.mouseDelta = primary.deltaPosition;
}

}  // namespace engine
