#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Debug.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
namespace {

constexpr float kDoubleClickSeconds = 0.3f;

struct Pointer {
  PointerEventData data;
  // Kept apart from pointerPress, since a child may take the press while its parent takes the
  // click.
  Ref<GameObject> clickTarget;  // the click handler above the press
  Ref<GameObject> lastPress;    // for counting clicks
};

// One root canvas's share of the hit test: the graphics it shows, topmost first. What shows
// them changes only with the hierarchy or an activation (an object shown or hidden, a nested
// canvas or a graphic enabled or disabled); the rest is tested at each hit.
struct CanvasTargets {
  Ref<Canvas> canvas;
  const Canvas* key = nullptr;  // compared only, never followed
  uint64_t hierarchy = 0;
  uint64_t activation = 0;
  std::vector<Ref<Graphic>> graphics;
};

struct State {
  std::map<int, Pointer> pointers;
  float dragThreshold = EventSystem::kDefaultDragThreshold;
  std::vector<CanvasTargets> targets;
};

State& state() {
  static State s;
  return s;
}

// Held outside State, so the reset that replaces State leaves it alone.
EventSystem::WorldRaycaster& worldRaycaster() {
  static EventSystem::WorldRaycaster raycaster;
  return raycaster;
}

struct Hit {
  GameObject* object = nullptr;
  Ref<Component> camera;
};

struct UiHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

// A canvas below the root that is disabled hides its subtree.
bool HiddenByNestedCanvas(const GameObject& go) {
  bool hidden = false;
  go.ForEachWithRole<Canvas>(Component::kCanvasRole,
                             [&](const Canvas& nested) { hidden = hidden || !nested.enabled(); });
  return hidden;
}

// Drawn in hierarchy order (a later sibling over an earlier one, children over their parent),
// so this is that order reversed.
void CollectShown(const GameObject& go, const GameObject& root, std::vector<Ref<Graphic>>& out) {
  if (!go.activeInHierarchy()) return;
  if (&go != &root && HiddenByNestedCanvas(go)) return;
  for (size_t i = go.childCount(); i-- > 0;) CollectShown(go.childObject(i), root, out);
  const size_t own = out.size();
  // Only the enabled ones: enabling one changes the activation version, and so this list.
  go.ForEachWithRole<Graphic>(Component::kGraphicRole, [&](Graphic& graphic) {
    if (graphic.isActiveAndEnabled()) out.emplace_back(graphic);
  });
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(own), out.end());
}

const std::vector<Ref<Graphic>>& ShownOn(Canvas& canvas) {
  auto& all = state().targets;
  const World& world = World::Get();
  // By address: a destroy changes the hierarchy version, so an entry stamped with the current
  // one is this very canvas, and one stamped earlier is checked through its handle.
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const CanvasTargets& t) { return t.key == &canvas; });
  if (it != all.end() && it->hierarchy == world.hierarchyVersion() &&
      it->activation == world.activationVersion())
    return it->graphics;
  if (it != all.end() && it->canvas.get() != &canvas) it->canvas = &canvas;
  if (it == all.end()) {
    std::erase_if(all, [](const CanvasTargets& t) { return !t.canvas; });
    it = all.insert(all.end(), CanvasTargets{&canvas, &canvas, 0, 0, {}});
  }
  it->hierarchy = world.hierarchyVersion();
  it->activation = world.activationVersion();
  it->graphics.clear();
  CollectShown(canvas.gameObject(), canvas.gameObject(), it->graphics);
  return it->graphics;
}

// The topmost graphic of the canvas under the point, or null. The test runs no callback, so
// the hierarchy holds still under it, and the list is as current as the versions it was made
// for: every graphic on it is still there, enabled and active.
Graphic* TopOnCanvas(Canvas& root, Vector2 point) {
  for (const Ref<Graphic>& ref : ShownOn(root))
    if (Graphic* graphic = ref.get(); graphic && graphic->IsRaycastHitWhileShown(point))
      return graphic;
  return nullptr;
}

// From the canvas drawn last, so the first graphic hit is the one on top.
UiHit TopUiHit(Vector2 point) {
  const std::vector<Canvas*>& canvases = Canvas::RootCanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (Graphic* graphic = TopOnCanvas(**it, point)) return {graphic, *it};
  return {};
}

Hit RaycastAt(Vector2 point) {
  if (UiHit ui = TopUiHit(point); ui.graphic) {
    Hit hit{&ui.graphic->gameObject(), {}};
    if (ui.canvas->renderMode() == Canvas::RenderMode::ScreenSpaceCamera)
      hit.camera = ui.canvas->worldCamera();
    return hit;
  }
  if (const auto& world = worldRaycaster()) return {world(point), {}};
  return {};
}

bool Handles(Component& c, PointerEvent event) {
  if (c.destroyed() || !c.awoken() || !c.isActiveAndEnabled()) return false;
  return Contains(static_cast<PointerEvent>(c.pointerEvents()), event);
}

void Call(Component& c, PointerEvent event, PointerEventData& data) {
  switch (event) {
    case PointerEvent::Down:
      c.OnPointerDown(data);
      break;
    case PointerEvent::Up:
      c.OnPointerUp(data);
      break;
    case PointerEvent::Click:
      c.OnPointerClick(data);
      break;
    case PointerEvent::BeginDrag:
      c.OnBeginDrag(data);
      break;
    case PointerEvent::Drag:
      c.OnDrag(data);
      break;
    case PointerEvent::EndDrag:
      c.OnEndDrag(data);
      break;
    case PointerEvent::None:
      break;
  }
}

bool Live(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

// Every handler of the event on the object, in component order.
void Deliver(const Ref<GameObject>& target, PointerEvent event, PointerEventData& data) {
  if (!Live(target)) return;
  // The room is kept from call to call; a handler that steps the engine gets a list of its own.
  static std::vector<Ref<Component>> kept;
  static bool keptInUse = false;
  std::vector<Ref<Component>> own;
  const bool outer = !keptInUse;
  std::vector<Ref<Component>>& receivers = outer ? kept : own;
  keptInUse = true;
  for (size_t i = 0; i < target->componentCount(); ++i)
    if (Component* c = target->GetComponentAt(i); c && Handles(*c, event))
      receivers.emplace_back(c);
  for (const auto& r : receivers) {
    if (!r || !Handles(*r, event)) continue;
    data.used = false;
    Call(*r, event, data);
  }
  if (!outer) return;
  kept.clear();
  keptInUse = false;
}

void Press(Pointer& p, const Touch& touch) {
  PointerEventData& d = p.data;
  d.position = touch.position;
  d.delta = Vector2::zero();
  d.pressPosition = touch.position;
  d.button = PointerButton::Left;
  d.dragging = false;
  d.useDragThreshold = true;
  d.eligibleForClick = true;

  Hit hit = RaycastAt(touch.position);
  d.pointerCurrentHit = hit.object;
  d.rawPointerPress = hit.object;
  d.pressEventCamera = hit.camera;
  GameObject* down = EventSystem::FindHandler(hit.object, PointerEvent::Down);
  GameObject* click = EventSystem::FindHandler(hit.object, PointerEvent::Click);
  // Without a press handler the click handler stands in, so repeated presses on it can still be
  // counted.
  GameObject* pressed = down ? down : click;

  const float now = Time::unscaledTime();
  // Must read clickTime before it is overwritten below. The gap runs from the previous press, so
  // presses on one object at 1.0, 1.2 and 1.4 s count 1, 2, 3, while presses at 1.0 and 1.4 s both
  // count 1.
  const bool again = pressed && p.lastPress == pressed && now - d.clickTime < kDoubleClickSeconds;
  d.clickCount = again ? d.clickCount + 1 : 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.pointerDrag = EventSystem::FindHandler(hit.object, PointerEvent::Drag);
  p.clickTarget = click;
  // Delivered last, so the handler sees the finished press data and its change to useDragThreshold
  // is not overwritten.
  if (down) Deliver(d.pointerPress, PointerEvent::Down, d);
}

void Move(Pointer& p, const Touch& touch) {
  PointerEventData& d = p.data;
  d.position = touch.position;
  d.delta = touch.deltaPosition;
  // The same live object again (a finger held on the wheel) keeps the handle it has.
  if (GameObject* over = RaycastAt(touch.position).object; !over || d.pointerCurrentHit != over)
    d.pointerCurrentHit = over;
  if (!Live(d.pointerDrag)) return;
  if (!d.dragging) {
    const float threshold = state().dragThreshold;
    const bool far = (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (d.useDragThreshold && !far) return;
    Deliver(d.pointerDrag, PointerEvent::BeginDrag, d);
    d.dragging = true;
    if (d.pointerPress != d.pointerDrag) {
      Deliver(d.pointerPress, PointerEvent::Up, d);
      d.eligibleForClick = false;
      p.lastPress = d.pointerPress;
      d.pointerPress.reset();
    }
  }
  Deliver(d.pointerDrag, PointerEvent::Drag, d);
}

void Release(Pointer& p, const Touch& touch) {
  PointerEventData& d = p.data;
  d.position = touch.position;
  d.delta = touch.deltaPosition;
  GameObject* over = RaycastAt(touch.position).object;
  d.pointerCurrentHit = over;
  Deliver(d.pointerPress, PointerEvent::Up, d);
  // A canceled touch still delivers Up and EndDrag, so handlers can end what they began, but never
  // a click.
  const bool canceled = touch.phase == TouchPhase::Canceled;
  // The finger may end over a different child, as long as the search from there reaches the same
  // click handler. A drag on the pressed object itself does not rule out the click.
  if (!canceled && d.eligibleForClick && p.clickTarget &&
      EventSystem::FindHandler(over, PointerEvent::Click) == p.clickTarget.get())
    Deliver(p.clickTarget, PointerEvent::Click, d);
  if (d.dragging) Deliver(d.pointerDrag, PointerEvent::EndDrag, d);
  p.lastPress = d.pointerPress;
  d.pointerPress.reset();
  d.rawPointerPress.reset();
  d.pointerDrag.reset();
  p.clickTarget.reset();
  d.dragging = false;
  d.eligibleForClick = false;
}

void Process() {
  Canvas::ForceUpdateCanvases();
  // A handler may feed new touches; this frame's stay as they were. The copy keeps its room.
  static std::vector<Touch> touches;
  touches = Input::touches();
  for (const Touch& touch : touches) {
    Pointer& p = state().pointers[touch.fingerId];
    p.data.pointerId = touch.fingerId;
    switch (touch.phase) {
      case TouchPhase::Began:
        Press(p, touch);
        break;
      case TouchPhase::Moved:
        Move(p, touch);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        Release(p, touch);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
}

}  // namespace

void EventSystem::EnsureInstalled() {
  // Not part of State, so a reset does not lead to the hooks being added twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The touches must be read before they are routed.
  Input::EnsureInstalled();
  FrameHooks::Add(FramePhase::Input, "engine.ui.events", [] { Process(); });
  FrameHooks::AddResetHandler("engine.ui.events", [] { state() = State{}; });
}

void EventSystem::SetWorldRaycaster(WorldRaycaster raycaster) {
  EnsureInstalled();
  worldRaycaster() = std::move(raycaster);
}

float EventSystem::dragThreshold() {
  return state().dragThreshold;
}

void EventSystem::SetDragThreshold(float pixels) {
  // The negated test refuses NaN as well; 0 is accepted and lets the first move begin a drag.
  if (!(pixels >= 0.0f)) {
    Debug::LogWarning("EventSystem: drag threshold " + std::to_string(pixels) + " refused");
    return;
  }
  // Also registers the reset handler, which puts the threshold back to its default.
  EnsureInstalled();
  state().dragThreshold = pixels;
}

Graphic* EventSystem::RaycastUI(Vector2 screenPoint) {
  return TopUiHit(screenPoint).graphic;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) {
  return RaycastAt(screenPoint).object;
}

GameObject* EventSystem::FindHandler(GameObject* from, PointerEvent event) {
  // Disabled handlers do not stop the search. It runs per event, so one hit can give different
  // objects for press, click and drag.
  for (GameObject* go = from; go && !go->destroyed(); go = go->parentObject())
    for (size_t i = 0; i < go->componentCount(); ++i)
      if (Component* c = go->GetComponentAt(i); c && Handles(*c, event)) return go;
  return nullptr;
}

}  // namespace engine
