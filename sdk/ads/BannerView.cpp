/*
 * Keeps a banner's place, visibility and load state under stateMutex_ and plays its show script
 * once per successful load. LoadAd plans an outcome and schedules its arrival. Both that arrival
 * and Show end in CheckSeen, so whichever makes the banner loaded and visible last starts the
 * script. Events are raised with the mutex released, so handlers may call the banner's methods.
 */
#include "sdk/ads/BannerView.h"

#include "sdk/ads/AdsRuntime.h"

namespace sdk::ads {
namespace {

constexpr const char* kSdk = "ads";

std::string Point(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : Ad(AdFormat::Banner, std::move(adUnitId)), size_(size), position_(position) {
  Journal::Record(
      kSdk, "CreateBanner",
      AdsRuntime::Describe(*this) + " " + size_.ToString() + " at " + ToString(position));
}

BannerView::BannerView(std::string adUnitId, AdSize size, int x, int y)
    : Ad(AdFormat::Banner, std::move(adUnitId)), size_(size), point_(std::make_pair(x, y)) {
  Journal::Record(kSdk, "CreateBanner",
                  AdsRuntime::Describe(*this) + " " + size_.ToString() + " at " + Point(x, y));
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, const AdSize& size,
                                               AdPosition position) {
  return std::make_shared<BannerView>(adUnitId, size, position);
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, const AdSize& size,
                                               int x, int y) {
  return std::make_shared<BannerView>(adUnitId, size, x, y);
}

void BannerView::LoadAd(const AdRequest& request) {
  // Loading needs a banner owned by a shared_ptr, as Create returns, because the scheduled result
  // must keep it alive.
  auto self = std::static_pointer_cast<BannerView>(weak_from_this().lock());
  if (destroyed() || !self) {
    Journal::Record(kSdk, "LoadAd", AdsRuntime::Describe(*this) + ": ignored, destroyed");
    return;
  }
  uint64_t token = 0;
  {
    std::lock_guard lock(stateMutex_);
    // Each load takes a new token. If load 1 is still waiting when load 2 raises the counter to 2,
    // the result of load 1 finds 1 against 2 and is dropped without an event.
    token = ++loadToken_;
    loaded_ = false;
    // Cleared so that the new ad gets an impression of its own.
    seen_ = false;
    collapsible_ = request.extras.contains("collapsible");
  }
  std::optional<AdsRuntime::LoadPlan> plan =
      AdsRuntime::PlanLoad(AdFormat::Banner, adUnitId(), request);
  // With no answer the banner stays unloaded and neither event follows.
  if (!plan) return;
  Dispatcher::Schedule(plan->timing, [self, token, outcome = plan->outcome] {
    {
      std::lock_guard lock(self->stateMutex_);
      // Tested under the lock together with the write to loaded_, so a superseded result can't
      // overwrite the state of a newer load.
      if (self->destroyed() || token != self->loadToken_) return;
      self->loaded_ = !outcome.error;
    }
    if (outcome.error) {
      Journal::Record(kSdk, "LoadFailed",
                      AdsRuntime::Describe(*self) + ": " + outcome.error->ToString());
      AdsRuntime::Raise([self, error = *outcome.error] { self->onLoadFailed.Invoke(error); });
      return;
    }
    AdsRuntime::AttachResponse(*self, *outcome.fill);
    Journal::Record(kSdk, "Loaded",
                    AdsRuntime::Describe(*self) + " from " + outcome.fill->adSourceName);
    AdsRuntime::Raise([self] { self->onLoaded.Invoke(); });
    // Comes after onLoaded. When events run at once, a handler that calls Hide keeps the ad unseen
    // until the next Show.
    self->CheckSeen();
  });
}

void BannerView::Show() {
  if (destroyed()) return;
  Journal::Record(kSdk, "ShowBanner", AdsRuntime::Describe(*this));
  {
    std::lock_guard lock(stateMutex_);
    visible_ = true;
  }
  CheckSeen();
}

void BannerView::Hide() {
  if (destroyed()) return;
  Journal::Record(kSdk, "HideBanner", AdsRuntime::Describe(*this));
  std::lock_guard lock(stateMutex_);
  visible_ = false;
}

void BannerView::SetPosition(AdPosition position) {
  if (destroyed()) return;
  Journal::Record(kSdk, "SetPosition", AdsRuntime::Describe(*this) + " " + ToString(position));
  std::lock_guard lock(stateMutex_);
  position_ = position;
  // The anchor and the point replace each other, so just one of them is set at a time.
  point_.reset();
}

void BannerView::SetPosition(int x, int y) {
  if (destroyed()) return;
  Journal::Record(kSdk, "SetPosition", AdsRuntime::Describe(*this) + " " + Point(x, y));
  std::lock_guard lock(stateMutex_);
  point_ = std::make_pair(x, y);
  position_.reset();
}

bool BannerView::visible() const {
  std::lock_guard lock(stateMutex_);
  return visible_ && !destroyed();
}

bool BannerView::loaded() const {
  std::lock_guard lock(stateMutex_);
  return loaded_ && !destroyed();
}

bool BannerView::collapsible() const {
  std::lock_guard lock(stateMutex_);
  return collapsible_;
}

std::optional<AdPosition> BannerView::position() const {
  std::lock_guard lock(stateMutex_);
  return position_;
}

std::optional<std::pair<int, int>> BannerView::point() const {
  std::lock_guard lock(stateMutex_);
  return point_;
}

// A loaded banner is seen the first time it is visible.
void BannerView::CheckSeen() {
  auto self = weak_from_this().lock();
  if (!self) return;
  {
    std::lock_guard lock(stateMutex_);
    // Testing and setting seen_ under one lock stops Show and an arriving load on different
    // threads from both starting the script. A banner begins visible, so a load can get here
    // without any call to Show.
    if (!visible_ || !loaded_ || seen_ || destroyed()) return;
    seen_ = true;
  }
  AdsRuntime::RunSeen(self);
}

}  // namespace sdk::ads
