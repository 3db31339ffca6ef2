// The shipped "GamePlay" with its busiest level, driven headless at 50 frames a second by a
// driver who holds the wheel and steers for the next target: the frame's median cost, its heap
// allocations, and the limit this design can reach: the bare Bullet work of the same bodies
// (its own step, measured inside the engine's, and the wheels' ray tests in the same mode, cast
// again straight on the same world), plus a loop of virtual calls over as many callbacks as the
// frame had live ones.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/AllocationCounter.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vehicle/WheelController.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector2;
using engine::Vector3;

constexpr double kFrame = 1.0 / 50.0;
constexpr int kFrames = 3000;
// The crane level: the most objects, bodies and callbacks of the authored main levels.
const leveltest::LevelCase kBusiest{"lvl7", false, 7};

constexpr float kGrip = 150.0f;
constexpr float kMaxWheelAngle = 80.0f;
constexpr float kWheelPerDegreeOff = 3.0f;

Vector2 FingerAt(Vector2 centre, float wheelAngle) {
  const float fromUp = (90.0f + wheelAngle) * engine::Mathf::Deg2Rad;
  return {centre.x + kGrip * std::sin(fromUp), centre.y + kGrip * std::cos(fromUp)};
}

// The time Bullet spends inside its own fixed steps, between its pre- and post-tick calls.
struct LibraryClock {
  Clock::time_point began;
  Clock::duration spent{};
};
LibraryClock library;

void PreTick(btDynamicsWorld*, btScalar) {
  library.began = Clock::now();
}
void PostTick(btDynamicsWorld*, btScalar) {
  library.spent += Clock::now() - library.began;
}

// The callbacks a frame of 50 Hz really calls: one fixed step, one Update, one LateUpdate.
size_t LiveCallbacks() {
  size_t n = 0;
  for (auto phase : {engine::FramePhaseCallback::FixedUpdate, engine::FramePhaseCallback::Update,
                     engine::FramePhaseCallback::LateUpdate})
    for (const engine::Component* c : engine::World::Get().CallbackList(phase))
      if (!c->destroyed() && c->started() && c->isActiveAndEnabled()) ++n;
  return n;
}

// A wheel's ray straight on Bullet: closest hit, GJK ray test, past the car's own body and
// past triggers, as the wheels ask.
class WheelRay : public btCollisionWorld::ClosestRayResultCallback {
 public:
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* car)
      : ClosestRayResultCallback(from, to), car_(car) {
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != car_ && object->hasContactResponse() &&
           ClosestRayResultCallback::needsCollision(proxy);
  }

 private:
  const btCollisionObject* car_;
};

// The same rays as the frame's wheels cast in its fixed step, timed on bare Bullet.
double WheelRaysUs(const std::vector<engine::Ref<vehicle::WheelController>>& wheels) {
  auto& dynamics = engine::PhysicsWorld::Get().dynamics();
  Clock::duration spent{};
  for (const auto& w : wheels) {
    if (!w || !w->isActiveAndEnabled()) continue;
    const engine::Rigidbody* body = w->attachedRigidbody();
    const engine::BodySlot* slot = body ? engine::PhysicsWorld::SlotOf(*body) : nullptr;
    const engine::Transform& t = w->transform();
    const Vector3 from = t.TransformPoint(w->center);
    const Vector3 to = from - t.up() * (w->suspensionDistance + w->radius);
    const btVector3 a(from.x, from.y, from.z);
    const btVector3 b(to.x, to.y, to.z);
    WheelRay ray(a, b, slot ? slot->body.get() : nullptr);
    const auto t0 = Clock::now();
    dynamics.rayTest(a, b, ray);
    spent += Clock::now() - t0;
  }
  return std::chrono::duration<double, std::micro>(spent).count();
}

// The floor for calling that many callbacks: a virtual call each, through a pointer.
struct Callback {
  virtual ~Callback() = default;
  virtual void Call() = 0;
};
struct Counter : Callback {
  long calls = 0;
  [[gnu::noinline]] void Call() override { ++calls; }
};

double VirtualLoopUs(std::vector<Callback*>& callbacks, size_t n) {
  const auto t0 = Clock::now();
  for (size_t i = 0; i < n; ++i) callbacks[i % callbacks.size()]->Call();
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

class Drive {
 public:
  bool Start() {
    game_ = leveltest::StartLevel(stepper_, kBusiest);
    if (!game_ || !game_->GetCar) return false;
    if (gameplaytest::Find("NoInternetPopup")) {
      admob_test::SetOnline(true);
      stepper_.StepUntil([] { return !gameplaytest::Find("NoInternetPopup"); }, 1.5);
    }
    if (!SteeringWheelC::Instance) return false;
    centre_ = SteeringWheelC::Instance->wheelTR->screenPosition();
    wheels_.clear();
    for (auto* w : game_->GetCar->GetComponentsInChildren<vehicle::WheelController>())
      wheels_.emplace_back(w);
    engine::InputSimulator::Press(0, FingerAt(centre_, 0.0f));
    stepper_.Step();
    if (!listening_) {
      engine::SceneManager::sceneLoaded().AddListener(
          [this](engine::Scene, engine::LoadSceneMode) { ++loads_; });
      listening_ = true;
    }
    auto& dynamics = engine::PhysicsWorld::Get().dynamics();
    dynamics.setInternalTickCallback(PreTick, nullptr, true);
    dynamics.setInternalTickCallback(PostTick, nullptr, false);
    return true;
  }

  bool Driving() const { return game_ && game_->GetCar && !game_->isWin && !game_->isFailed; }
  // Scenes built so far; a frame that builds one is no frame of driving.
  int loads() const { return loads_; }
  const std::vector<engine::Ref<vehicle::WheelController>>& wheels() const { return wheels_; }

  void Frame() {
    engine::InputSimulator::Move(0, FingerAt(centre_, SteerAngle()));
    stepper_.Step();
  }

 private:
  float SteerAngle() const {
    const GetLevelReference* level = GetLevelReference::Instance.get();
    if (!level || level->targetCounter >= static_cast<int>(level->target.size())) return 0.0f;
    const auto& target = level->target[static_cast<size_t>(level->targetCounter)];
    if (!target || !game_->GetCar) return 0.0f;
    const engine::Transform& car = game_->GetCar->transform();
    Vector3 ahead = car.forward();
    Vector3 toTarget = target->position() - car.position();
    ahead.y = toTarget.y = 0.0f;
    const float off = Vector3::SignedAngle(ahead, toTarget, Vector3::up());
    return engine::Mathf::Clamp(off * kWheelPerDegreeOff, -kMaxWheelAngle, kMaxWheelAngle);
  }

  engine::testing::Stepper stepper_{kFrame};
  GameManager* game_ = nullptr;
  Vector2 centre_;
  std::vector<engine::Ref<vehicle::WheelController>> wheels_;
  int loads_ = 0;
  bool listening_ = false;
};

double Median(std::vector<double>& v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_GamePlayFrame(benchmark::State& state) {
  std::vector<double> frameUs;
  std::vector<double> libraryUs;
  std::vector<double> limitUs;
  std::vector<double> raysUs;
  frameUs.reserve(kFrames);
  libraryUs.reserve(kFrames);
  limitUs.reserve(kFrames);
  raysUs.reserve(kFrames);
  std::vector<Counter> counters(1024);
  std::vector<Callback*> callbacks;
  for (Counter& c : counters) callbacks.push_back(&c);
  double live = 0.0;
  long allocated = 0;
  for (auto _ : state) {
    Drive drive;
    if (!drive.Start()) {
      state.SkipWithError("the level did not start");
      return;
    }
    // The level restarts when it ends; only the frames spent driving count.
    while (static_cast<int>(frameUs.size()) < kFrames) {
      if (!drive.Driving() && !drive.Start()) break;
      library.spent = {};
      const int loadsBefore = drive.loads();
      const long before = engine::testing::ThreadAllocations();
      const auto t0 = Clock::now();
      drive.Frame();
      const auto t1 = Clock::now();
      if (drive.loads() != loadsBefore || !drive.Driving()) continue;
      allocated += engine::testing::ThreadAllocations() - before;
      frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      const double bare = std::chrono::duration<double, std::micro>(library.spent).count();
      libraryUs.push_back(bare);
      const size_t n = LiveCallbacks();
      live += static_cast<double>(n);
      const double rays = WheelRaysUs(drive.wheels());
      raysUs.push_back(rays);
      limitUs.push_back(bare + rays + VirtualLoopUs(callbacks, n));
    }
  }
  const double frames = static_cast<double>(frameUs.size());
  const double frame = Median(frameUs);
  const double bare = Median(libraryUs);
  state.counters["frames"] = frames;
  state.counters["frame_us"] = frame;
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / frames : 0;
  state.counters["bullet_us"] = bare;
  state.counters["wheel_rays_us"] = Median(raysUs);
  const double limit = Median(limitUs);
  state.counters["live_callbacks"] = frames > 0 ? live / frames : 0;
  state.counters["limit_us"] = limit;
  state.counters["over_limit"] = limit > 0 ? frame / limit : 0;
}
BENCHMARK(BM_GamePlayFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
