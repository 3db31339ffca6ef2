#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Enabled canvases in the order they were enabled; nested ones included.
std::vector<Ref<Canvas>>& enabledCanvases() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

// Counts the changes to that list and to the draw order of canvases.
uint64_t canvasChanges = 0;

Vector2 ScreenSize() {
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

}  // namespace

bool Canvas::isRootCanvas() const {
  for (GameObject* go = gameObject().parentObject(); go; go = go->parentObject()) {
    bool outer = false;
    go->ForEachWithRole<Canvas>(kCanvasRole,
                                [&](const Canvas& c) { outer = outer || c.isActiveAndEnabled(); });
    if (outer) return false;
  }
  return true;
}

RectTransform* Canvas::rectTransform() const {
  return RectTransform::Of(&transform());
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  ++canvasChanges;
}

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  ++canvasChanges;
}

namespace {

// Writes only ever add to a transform's count, so the sum up the chain moves with any of them.
uint64_t ChainChanges(const Transform& t) {
  uint64_t sum = 0;
  for (const Transform* at = &t; at; at = at->parent()) sum += at->changeCount();
  return sum;
}

}  // namespace

void Canvas::RefreshLayout() {
  if (destroyed() || !isActiveAndEnabled() || !isRootCanvas()) return;
  LayOut(ScreenSize());
}

void Canvas::LayOut(Vector2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt) {
    if (!warnedNoRect_)
      Debug::LogWarning("Canvas on '" + gameObject().name() +
                            "' needs a RectTransform (GameObject::CreateWith<RectTransform>)",
                        this);
    warnedNoRect_ = true;
    return;
  }
  if (!ScaleCurrent(screen)) {
    const CanvasScaler* scaler = Scaler();
    scaleFactor_ = scaler && scaler->isActiveAndEnabled() ? scaler->ScaleFor(screen) : 1.0f;
    const World& world = World::Get();
    scaledScreen_ = screen;
    scaledHierarchy_ = world.hierarchyVersion();
    scaledActivation_ = world.activationVersion();
    scaledSettings_ = CanvasScaler::settingsChanges();
  }
  // A canvas that nothing touched since its last layout, it or what it hangs from, still has it.
  if (laidScreen_ == screen && laidScale_ == scaleFactor_ &&
      laidHierarchy_ == World::Get().hierarchyVersion() && laidChanges_ == ChainChanges(*rt) &&
      rt->pivot() == Vector2(0.5f, 0.5f) && rt->sizeDelta() == screen / scaleFactor_)
    return;
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(screen / scaleFactor_);
  const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
  if (rt->position() != centre) rt->SetPosition(centre);
  if (rt->rotation() != Quaternion::identity()) rt->SetRotation(Quaternion::identity());
  const Vector3 scale(scaleFactor_, scaleFactor_, scaleFactor_);
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  laidScreen_ = screen;
  laidScale_ = scaleFactor_;
  laidHierarchy_ = World::Get().hierarchyVersion();
  laidChanges_ = ChainChanges(*rt);
  // A write up the chain from now on shows in the pass's own check.
  rt->WatchChain();
}

bool Canvas::ScaleCurrent(Vector2 screen) const {
  const World& world = World::Get();
  // Exactly the same size: the vector == is approximate.
  return scaledHierarchy_ != 0 && screen.x == scaledScreen_.x && screen.y == scaledScreen_.y &&
         scaledHierarchy_ == world.hierarchyVersion() &&
         scaledActivation_ == world.activationVersion() &&
         scaledSettings_ == CanvasScaler::settingsChanges();
}

const CanvasScaler* Canvas::Scaler() {
  const uint64_t hierarchy = World::Get().hierarchyVersion();
  if (scalerHierarchy_ != hierarchy) {
    scaler_ = Ref<CanvasScaler>(GetComponent<CanvasScaler>());
    scalerHierarchy_ = hierarchy;
  }
  return scaler_.get();
}

namespace {

// The screen's size, read again only once it may have changed: each read takes locks.
Vector2 KeptScreenSize() {
  static uint64_t readAt = 0;
  static Vector2 size;
  if (const uint64_t changes = Screen::sizeChanges(); changes != readAt) {
    size = ScreenSize();
    readAt = changes;
  }
  return size;
}

}  // namespace

void Canvas::ForceUpdateCanvases() {
  // A layout writes transforms only, so the screen and which canvases are roots hold meanwhile.
  const Vector2 screen = KeptScreenSize();
  // Everything a layout is made from, for every root canvas: when none of it changed since the
  // last pass, each one would find itself laid out already. Every root's chain is watched.
  auto inputs = [&] {
    const World& world = World::Get();
    return std::array<uint64_t, 7>{std::bit_cast<uint32_t>(screen.x),
                                   std::bit_cast<uint32_t>(screen.y),
                                   canvasChanges,
                                   world.hierarchyVersion(),
                                   world.activationVersion(),
                                   CanvasScaler::settingsChanges(),
                                   Transform::watchedWrites()};
  };
  static std::array<uint64_t, 7> lastPass{};
  if (inputs() == lastPass) return;
  for (Canvas* canvas : RootCanvasesInDrawOrder()) canvas->LayOut(screen);
  lastPass = inputs();
}

const std::vector<Canvas*>& Canvas::RootCanvasesInDrawOrder() {
  // Asked every frame: the list keeps its room, and the order is total, so no stable sort.
  static std::vector<Canvas*> roots;
  // Every input of the list: which canvases are enabled, their order, the hierarchy they hang
  // in (a destroyed canvas changes it first) and what is active and enabled in it.
  static uint64_t madeFor[3] = {};
  const World& world = World::Get();
  const uint64_t now[3] = {canvasChanges, world.hierarchyVersion(), world.activationVersion()};
  if (std::equal(now, now + 3, madeFor)) return roots;
  std::copy(now, now + 3, madeFor);
  auto& all = enabledCanvases();
  std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
  roots.clear();
  for (const Ref<Canvas>& c : all)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c.get());
  auto layer = [](const Canvas* c) { return c->renderMode_ == RenderMode::ScreenSpaceOverlay; };
  std::sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
    if (layer(a) != layer(b)) return layer(b);
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return roots;
}

void Canvas::OnEnable() {
  // The event system also lays the canvases out for the screen each frame.
  EventSystem::EnsureInstalled();
  enabledCanvases().emplace_back(this);
  ++canvasChanges;
  RefreshLayout();
}

void Canvas::OnDisable() {
  std::erase_if(enabledCanvases(), [this](const Ref<Canvas>& c) { return !c || c == this; });
  ++canvasChanges;
}

}  // namespace engine
