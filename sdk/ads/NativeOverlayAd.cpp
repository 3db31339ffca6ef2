/*
 * Loads native ads and tracks how and whether each is drawn. Load() gets a plan from AdsRuntime,
 * schedules its outcome and hands the callback an ad or an error through AdsRuntime::Raise. The
 * four RenderTemplate() overloads all go through Render(), which stores the drawing and starts the
 * seen steps on the first one only. Show() and Hide() just change the visible flag, which shares
 * stateMutex_ with the drawing.
 */
#include "sdk/ads/NativeOverlayAd.h"

#include "sdk/ads/AdsRuntime.h"

namespace sdk::ads {
namespace {

constexpr const char* kSdk = "ads";

// A small template at point (10, 20) reads "small template at (10, 20)"; an explicit size comes
// before the place.
std::string Describe(const NativeRendering& r) {
  std::string text = r.style.templateId + " template";
  if (r.size) text += " " + r.size->ToString();
  if (r.position) text += " at " + ToString(*r.position);
  if (r.point)
    text += " at (" + std::to_string(r.point->first) + ", " + std::to_string(r.point->second) + ")";
  return text;
}

}  // namespace

NativeOverlayAd::NativeOverlayAd(std::string adUnitId, NativeAdOptions options)
    : Ad(AdFormat::Native, std::move(adUnitId)), options_(options) {}

void NativeOverlayAd::Load(const std::string& adUnitId, const AdRequest& request,
                           const NativeAdOptions& options, LoadCallback done) {
  std::optional<AdsRuntime::LoadPlan> plan =
      AdsRuntime::PlanLoad(AdFormat::Native, adUnitId, request);
  // Without a plan nothing is scheduled here, and this function does not call done.
  if (!plan) return;
  Dispatcher::Schedule(
      plan->timing, [adUnitId, options, outcome = plan->outcome, done = std::move(done)] {
        if (outcome.error) {
          Journal::Record(
              kSdk, "LoadFailed",
              AdsRuntime::Describe(AdFormat::Native, adUnitId) + ": " + outcome.error->ToString());
          AdsRuntime::Raise([done, error = *outcome.error] {
            if (done) done(nullptr, error);
          });
          return;
        }
        auto ad = std::make_shared<NativeOverlayAd>(adUnitId, options);
        // Attached before the callback is raised, so the ad it receives already has its response.
        AdsRuntime::AttachResponse(*ad, *outcome.fill);
        Journal::Record(kSdk, "Loaded",
                        AdsRuntime::Describe(*ad) + " from " + outcome.fill->adSourceName);
        AdsRuntime::Raise([done, ad] {
          if (done) done(ad, std::nullopt);
        });
      });
}

// Position and point exclude each other: each overload fills one and leaves the other empty.
void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, AdPosition position) {
  Render({style, position, std::nullopt, std::nullopt});
}

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, int x, int y) {
  Render({style, std::nullopt, std::make_pair(x, y), std::nullopt});
}

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, const AdSize& size,
                                     AdPosition position) {
  Render({style, position, std::nullopt, size});
}

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, const AdSize& size, int x,
                                     int y) {
  Render({style, std::nullopt, std::make_pair(x, y), size});
}

void NativeOverlayAd::Show() {
  if (destroyed()) return;
  Journal::Record(kSdk, "ShowNative", AdsRuntime::Describe(*this));
  std::lock_guard lock(stateMutex_);
  // Before the first render there is nothing to show, so the ad stays hidden.
  if (rendering_) visible_ = true;
}

void NativeOverlayAd::Hide() {
  if (destroyed()) return;
  Journal::Record(kSdk, "HideNative", AdsRuntime::Describe(*this));
  std::lock_guard lock(stateMutex_);
  visible_ = false;
}

bool NativeOverlayAd::visible() const {
  std::lock_guard lock(stateMutex_);
  return visible_ && !destroyed();
}

std::optional<NativeRendering> NativeOverlayAd::rendering() const {
  std::lock_guard lock(stateMutex_);
  return rendering_;
}

void NativeOverlayAd::Render(NativeRendering rendering) {
  // An ad not owned by a shared_ptr gives no self, and the call is ignored.
  auto self = weak_from_this().lock();
  if (destroyed() || !self) return;
  Journal::Record(kSdk, "Render", AdsRuntime::Describe(*this) + ": " + Describe(rendering));
  bool first = false;
  {
    std::lock_guard lock(stateMutex_);
    rendering_ = std::move(rendering);
    visible_ = true;
    // Decided under the lock, so of two concurrent first renders only one runs the seen steps; a
    // later render replaces the drawing but does not count again.
    first = !seen_;
    seen_ = true;
  }
  if (first) AdsRuntime::RunSeen(self);
}

}  // namespace sdk::ads
