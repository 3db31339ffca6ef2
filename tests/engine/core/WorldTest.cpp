/*
 * Builds scenes and object trees whose components write their lifecycle calls to a journal, then
 * compares whole call sequences across loads, nested destruction and changes made from inside
 * callbacks. Hooks let a test run code in the middle of an Awake, OnDisable or OnDestroy, where
 * order is hardest to keep. Further tests count destructor runs to see when memory is given back,
 * and run coroutines and repeating invokes through several ways of ending their component. The
 * journal and the counters are globals, so a test must reset the ones it uses before it reads
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

// Filled by Hook.Run and emptied by the fixture, and again within a test wherever just the later
// calls matter.
std::vector<std::string> journal;

// Writes its callbacks as "<object>.<callback>" and runs what a test hangs on them.
class Hook : public engine::Behaviour {
 public:
  // A test sets these after the component exists. During a scene build that is early enough for
  // onAwake too, since Awake waits until the builder has returned.
  std::function<void()> onAwake;
  std::function<void()> onDisable;
  std::function<void()> onDestroy;

  void Awake() override { Run("Awake", onAwake); }
  void OnEnable() override { Run("OnEnable", nullptr); }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }

 private:
  // The entry goes in before the hook runs, so calls that the hook causes stand after the call
  // that caused them: First.Awake, then Spawned.Awake.
  void Run(const char* what, const std::function<void()>& then) {
    journal.push_back(name() + "." + what);
    if (then) then();
  }
};

// Makes an object with a Hook on it; a null parent makes it a root.
GameObject& Made(const std::string& name, GameObject* parent = nullptr) {
  auto& go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go.AddComponent<Hook>();
  return go;
}

// The object must carry a Hook, as Made gives it, because the result of the lookup is dereferenced
// unchecked.
Hook& HookOf(GameObject& go) {
  return *go.GetComponent<Hook>();
}

// One line per object, depth first from the roots: depth, name, whether active, and its id
// and its components' ids counted from the first root's, so two builds compare as they were made.
std::vector<std::string> Shape(const std::string& scene) {
  std::vector<std::string> out;
  const auto roots = SceneManager::GetSceneByName(scene).GetRootGameObjects();
  // An empty scene has no first root to count ids from.
  if (roots.empty()) return out;
  // Ids go on rising from build to build, but their distance from the first root's does not
  // change, so equal builds give equal lines. Signed 64-bit numbers let an id below the base come
  // out negative.
  const auto base = static_cast<int64_t>(roots.front()->GetInstanceID());
  auto id = [base](const engine::Object& o) {
    return std::to_string(static_cast<int64_t>(o.GetInstanceID()) - base);
  };
  // A std::function rather than a plain lambda, because it has to call itself by name.
  std::function<void(const GameObject&, int)> visit = [&](const GameObject& go, int depth) {
    std::string line = std::to_string(depth) + " " + go.name() +
                       (go.activeInHierarchy() ? " on " : " off ") + id(go);
    for (size_t i = 0; i < go.componentCount(); ++i) line += " " + id(*go.GetComponentAt(i));
    out.push_back(line);
    for (size_t i = 0; i < go.childCount(); ++i) visit(go.childObject(i), depth + 1);
  };
  for (const GameObject* root : roots) visit(*root, 0);
  return out;
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  engine::testing::Stepper stepper{0.02};
};

// A menu-like scene: a panel hidden by its builder, nesting, a component added in an Awake.
void BuildMenu(engine::Scene) {
  auto& canvas = Made("Canvas");
  auto& panel = Made("Panel", &canvas);
  Made("PanelButton", &panel);
  // The argument is evaluated first, so PanelRow exists before Deep is made under it.
  Made("Deep", &Made("PanelRow", &panel));
  // Hidden before the build is awoken, so Panel and the three objects below it get no callbacks,
  // though they still show in Shape.
  panel.SetActive(false);
  auto& bar = Made("Bar", &canvas);
  Ref<GameObject> barRef(bar);
  // The hook runs after the builder has returned, so it holds a Ref, which can tell whether the
  // object still exists, and not the local reference.
  HookOf(bar).onAwake = [barRef] {
    if (barRef) barRef->AddComponent<engine::Behaviour>();
  };
  Made("BarLabel", &bar);
  Made("Camera");
}

TEST_F(WorldTest, ASceneBuiltAgainAndAgainComesOutAsTheFirstBuildDid) {
  SceneManager::Register("Menu", BuildMenu);
  SceneManager::LoadScene("Menu");
  stepper.Step();
  const std::vector<std::string> firstCallbacks = journal;
  const std::vector<std::string> firstShape = Shape("Menu");
  // Awake and OnEnable come as a pair per object, parents before children, and nothing under the
  // hidden panel appears.
  const std::vector<std::string> built{"Canvas.Awake", "Canvas.OnEnable", "Bar.Awake",
                                       "Bar.OnEnable", "BarLabel.Awake",  "BarLabel.OnEnable",
                                       "Camera.Awake", "Camera.OnEnable"};
  EXPECT_EQ(firstCallbacks, built);
  // Root by root: each tree has all its OnDisable calls before its OnDestroy calls.
  const std::vector<std::string> torn{"Canvas.OnDisable", "Bar.OnDisable",   "BarLabel.OnDisable",
                                      "Canvas.OnDestroy", "Bar.OnDestroy",   "BarLabel.OnDestroy",
                                      "Camera.OnDisable", "Camera.OnDestroy"};
  // The old scene is torn down in full before the new one wakes: 8 entries and then 8 more, the 16
  // compared below.
  std::vector<std::string> reload = torn;
  reload.insert(reload.end(), built.begin(), built.end());

  for (int load = 2; load <= 3; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    // Reached through its parent, as Find passes over hidden objects. Panel was the first child
    // made under Canvas.
    Ref<GameObject> oldPanel(GameObject::Find("Canvas")->transform().GetChild(0)->gameObject());
    journal.clear();
    SceneManager::LoadScene("Menu");
    stepper.Step();
    EXPECT_TRUE(oldPanel.expired()) << "the hidden panel of the old build goes with it";
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 16), reload);
    EXPECT_EQ(Shape("Menu"), firstShape);
  }
  // Canvas, Panel, PanelButton, PanelRow, Deep, Bar, BarLabel and Camera.
  EXPECT_EQ(firstShape.size(), 8u);
}

TEST_F(WorldTest, AChildBuiltUnderAnObjectOfAnEarlierBuildIsAwokenWithItsOwnBuild) {
  SceneManager::Register("Base", [](engine::Scene) { Made("Holder"); });
  SceneManager::Register("Extra", [](engine::Scene) {
    // Held hangs below an object of the scene loaded earlier, so walking the new scene's own roots
    // would not reach it. It must still wake with this build, and before Loose, which was made
    // after it.
    Made("Held", GameObject::Find("Holder"));
    Made("Loose");
  });
  SceneManager::LoadScene("Base");
  stepper.Step();
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE("additive load " + std::to_string(load));
    journal.clear();
    SceneManager::LoadSceneAsync("Extra", engine::LoadSceneMode::Additive);
    // The asynchronous load may take several frames; the wait ends when Loose can be found, or
    // after one second.
    stepper.StepUntil([] { return GameObject::Find("Loose") != nullptr; }, 1.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Held.Awake", "Held.OnEnable", "Loose.Awake",
                                                 "Loose.OnEnable"}));
    // Both must go before the next round: a leftover Loose would end the next wait at once.
    engine::DestroyImmediate(GameObject::Find("Held"));
    engine::DestroyImmediate(GameObject::Find("Loose"));
  }
}

TEST_F(WorldTest, ObjectsDestroyedDuringADestroysCallbacksGoOnceAndTheRestKeepTheirTurn) {
  auto& root = Made("Root");
  auto& a = Made("A", &root);
  auto& b = Made("B", &root);
  auto& c = Made("C", &root);
  auto& other = Made("Other");
  Made("OtherChild", &other);
  Ref<GameObject> otherRef(other), cRef(c), rootRef(root);
  // Destroys a separate tree while Root's is still being disabled. That inner destruction runs to
  // its end, OnDestroy calls included, before B gets its OnDisable.
  HookOf(a).onDisable = [otherRef] {
    if (otherRef) engine::DestroyImmediate(*otherRef);
  };
  Ref<GameObject> late;
  // The hook writes to late, so it is captured by reference; the test looks at it after the
  // destruction.
  HookOf(b).onDestroy = [cRef, rootRef, &late] {
    if (cRef) engine::DestroyImmediate(*cRef);  // already going: nothing twice
    if (rootRef) late = Ref<GameObject>(Made("Late", rootRef.get()));
  };
  std::vector<Ref<GameObject>> all{
      rootRef, Ref<GameObject>(a), Ref<GameObject>(b),
      cRef,    otherRef,           Ref<GameObject>(GameObject::Find("OtherChild"))};
  journal.clear();

  engine::DestroyImmediate(root);

  std::vector<std::string> seen;
  // Late's own calls are left out, since the expected list fixes the order for the objects that
  // existed beforehand.
  for (const auto& entry : journal)
    if (!entry.starts_with("Late.")) seen.push_back(entry);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Root.OnDisable", "A.OnDisable", "Other.OnDisable", "OtherChild.OnDisable",
                      "Other.OnDestroy", "OtherChild.OnDestroy", "B.OnDisable", "C.OnDisable",
                      "Root.OnDestroy", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"}));
  for (const auto& ref : all) EXPECT_TRUE(ref.expired());
  EXPECT_TRUE(late.expired()) << "a child made under the dying root goes with it";
  // The destroyed objects are freed at the end of this frame.
  stepper.Step();
}

TEST_F(WorldTest, AnAwakeThatDestroysHidesAndMakesObjectsKeepsTheBuildsOrder) {
  SceneManager::Register("Busy", [](engine::Scene) {
    auto& first = Made("First");
    Made("FirstChild", &first);
    auto& second = Made("Second");
    Made("SecondChild", &second);
    auto& third = Made("Third");
    Made("ThirdChild", &third);
    Made("Fourth");
    HookOf(first).onAwake = [] {
      // Runs while the build is being awoken, when First alone has had its Awake. Second goes
      // without an entry, Third's Awake is put off until it is shown, and Spawned wakes on the
      // spot, ahead of First.OnEnable.
      engine::DestroyImmediate(GameObject::Find("Second"));
      GameObject::Find("Third")->SetActive(false);
      Made("Spawned");
    };
  });
  SceneManager::LoadScene("Busy");
  stepper.Step();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"First.Awake", "Spawned.Awake", "Spawned.OnEnable",
                                      "First.OnEnable", "FirstChild.Awake", "FirstChild.OnEnable",
                                      "Fourth.Awake", "Fourth.OnEnable"}))
      << "the unawoken Second goes without a callback";
  EXPECT_EQ(GameObject::Find("SecondChild"), nullptr);

  journal.clear();
  // Find would pass over the hidden Third, so it is looked up among the scene's roots, which
  // include inactive ones.
  for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->name() == "Third") go->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Third.Awake", "Third.OnEnable", "ThirdChild.Awake",
                                               "ThirdChild.OnEnable"}));
}

// Counts its own destruction: the memory behind a destroyed object is given back.
int freed = 0;
class Freed : public engine::Component {
 public:
  // Runs when the memory is given back, which is later than DestroyImmediate and the callbacks it
  // makes.
  ~Freed() override { ++freed; }
};

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* go : objects) out.push_back(go->name());
  return out;
}

TEST_F(WorldTest, DestroyedObjectsAreFreedAtTheEndOfTheFrameAndTheRestKeepCreationOrder) {
  freed = 0;
  for (const char* name : {"A", "B", "C", "D", "E"}) GameObject::Create(name).AddComponent<Freed>();
  const int scene = SceneManager::GetActiveScene().handle();
  auto roots = [scene] { return Names(engine::World::Get().Roots(scene)); };
  engine::DestroyImmediate(GameObject::Find("B"));
  EXPECT_EQ(freed, 0) << "a destroyed object is kept until the end of the frame";
  EXPECT_EQ(roots(), (std::vector<std::string>{"A", "C", "D", "E"}));
  stepper.Step();
  EXPECT_EQ(freed, 1);
  // Those behind B moved up in the list; each must still be found in its new place.
  engine::DestroyImmediate(GameObject::Find("E"));
  // F is made while the destroyed E has not yet been freed, and it must still end up behind D in
  // the order.
  GameObject::Create("F").AddComponent<Freed>();
  engine::Destroy(GameObject::Find("C"));
  stepper.Step();
  // B was freed earlier; the end of this frame adds E, destroyed at once, and C, whose Destroy was
  // deferred.
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(roots(), (std::vector<std::string>{"A", "D", "F"}));
  engine::DestroyImmediate(GameObject::Find("A"));
  engine::DestroyImmediate(GameObject::Find("F"));
  stepper.Step();
  EXPECT_EQ(freed, 5);
  EXPECT_EQ(Names(engine::World::Get().Objects()), std::vector<std::string>{"D"});
  EXPECT_TRUE(engine::World::Get().HasRoots(scene));
  engine::DestroyImmediate(GameObject::Find("D"));
  // The answer changes at the moment of destruction, without waiting for the frame in which D is
  // freed.
  EXPECT_FALSE(engine::World::Get().HasRoots(scene));
}

// Timers of behaviours of several shapes, the behaviour base deep down or not first.
int ticks = 0;
// Counts the repeating invoke apart from the coroutine's ticks, because hiding an object stops the
// one and not the other.
int invokes = 0;

// Lets a test start the timers without knowing which instance of the Timed template it has.
struct TimerSource {
  virtual ~TimerSource() = default;
  virtual void StartTimers() = 0;
};

template <class Base>
class Timed : public Base, public TimerSource {
 public:
  void StartTimers() override {
    // The this-> is needed because the base depends on the template parameter, so a bare name
    // would not be looked up in it.
    this->StartCoroutine(Tick());
    this->InvokeRepeating(
        "Count", [] { ++invokes; }, 0.02f, 0.02f);
  }

 private:
  engine::Routine Tick() {
    // Does not end by itself, so if the ticks stop, it is the engine that has dropped the
    // coroutine.
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  }
};

class Script : public engine::Behaviour {};
// With PointerHandler first, the Behaviour part need not start at the object's own address. Timers
// tied to the wrong one of the two addresses would miss their owner.
class HandlerFirst : public engine::PointerHandler, public engine::Behaviour {
 public:
  HandlerFirst() : PointerHandler(engine::PointerEvent::Down) {}
};

// The first ending happens inside the scene builder, the other three after three frames have run.
enum class Ending { HiddenByItsBuilder, Hidden, ObjectDestroyed, ComponentDestroyed };

using AddFn = std::pair<engine::Component*, TimerSource*> (*)(GameObject&);

struct TimerCase {
  std::string name;
  AddFn add;
  Ending ending;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TimerCase& c, std::ostream* out) {
  *out << c.name;
}

template <class T>
std::pair<engine::Component*, TimerSource*> AddTimed(GameObject& go) {
  auto& timed = go.AddComponent<Timed<T>>();
  // Two views of one object; converting to the two bases may give different addresses, so both are
  // handed out.
  return {&timed, &timed};
}

class TimersEndTest : public ::testing::TestWithParam<TimerCase> {
 protected:
  void SetUp() override { ticks = invokes = 0; }
  engine::testing::Stepper stepper{0.02};
};

// Hiding and destroying differ. A hidden object's coroutine stops for good while its invokes go
// on; destroying the object or just the component ends both.
TEST_P(TimersEndTest, RoutinesStopWhenTheObjectIsHiddenAndInvokesEndWithTheComponent) {
  const TimerCase& c = GetParam();
  Ref<engine::Component> component;
  // Capturing by reference is fine as the load takes place within this test, while its locals are
  // alive.
  SceneManager::Register("Timers", [&](engine::Scene) {
    auto& owner = GameObject::Create("Owner");
    auto [made, timers] = c.add(owner);
    component = Ref<engine::Component>(made);
    // Started inside the builder, so the coroutine's first stretch runs even when the next line
    // hides the object.
    timers->StartTimers();
    if (c.ending == Ending::HiddenByItsBuilder) owner.SetActive(false);
  });
  SceneManager::LoadScene("Timers");
  stepper.Step(3);
  ASSERT_TRUE(component);
  GameObject& owner = component->gameObject();
  if (c.ending == Ending::Hidden) owner.SetActive(false);
  if (c.ending == Ending::ObjectDestroyed) engine::DestroyImmediate(owner);
  if (c.ending == Ending::ComponentDestroyed) engine::DestroyImmediate(*component);
  // Read after the ending was applied, so any further count comes from the five frames below.
  const int ticksAtEnd = ticks;
  const int invokesAtEnd = invokes;
  stepper.Step(5);
  EXPECT_EQ(ticks, ticksAtEnd) << "the routine goes on";
  if (c.ending == Ending::HiddenByItsBuilder) {
    // StartCoroutine ran the body as far as its first co_await, and the hidden object was not
    // resumed after that.
    EXPECT_EQ(ticks, 1) << "it ran up to its first wait";
  }
  if (c.ending == Ending::ObjectDestroyed || c.ending == Ending::ComponentDestroyed) {
    EXPECT_EQ(invokes, invokesAtEnd) << "the invoke outlives its component";
  } else {
    EXPECT_GT(invokes, invokesAtEnd) << "invokes go on while the object is hidden";
  }
}

std::vector<TimerCase> TimerCases() {
  const std::pair<const char*, AddFn> kinds[] = {{"Script", AddTimed<Script>},
                                                 {"Button", AddTimed<engine::Button>},
                                                 {"HandlerFirst", AddTimed<HandlerFirst>}};
  const std::pair<const char*, Ending> endings[] = {
      {"HiddenByItsBuilder", Ending::HiddenByItsBuilder},
      {"Hidden", Ending::Hidden},
      {"ObjectDestroyed", Ending::ObjectDestroyed},
      {"ComponentDestroyed", Ending::ComponentDestroyed}};
  std::vector<TimerCase> cases;
  // Three kinds with four endings give 12 cases, named by joining both parts, as in
  // "ButtonHidden". GoogleTest needs these names to be unique and free of spaces.
  for (const auto& [kind, add] : kinds)
    for (const auto& [name, ending] : endings)
      cases.push_back({std::string(kind) + name, add, ending});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimersEndTest, ::testing::ValuesIn(TimerCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
