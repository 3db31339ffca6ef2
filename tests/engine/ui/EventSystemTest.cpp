/*
 * Checks which object receives a press, release, click or drag, and which graphic a hit test
 * finds. The fixture builds a 1080 x 1920 screen with one canvas; tests add widgets, queue touches
 * through the input simulator and step frames to play them, one queued event of a finger per
 * frame. Probes append what they receive to a shared journal, and comparing it whole checks order
 * and absence as well as arrival. The last group works without touches: it hit tests, changes the
 * scene and hit tests again, to show that results kept between frames follow the change.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::GameObject;
using engine::InputSimulator;
using engine::PointerEvent;
using engine::Vector2;

// Shared by all probes, in order of arrival. SetUp empties it, and a test with several phases
// clears it between them, or earlier entries would fail the next comparison.
std::vector<std::string> journal;

constexpr PointerEvent kEverything = PointerEvent::Down | PointerEvent::Up | PointerEvent::Click |
                                     PointerEvent::BeginDrag | PointerEvent::Drag |
                                     PointerEvent::EndDrag;

// Writes "<object>.<event>" for every pointer event it takes.
class Probe : public engine::Behaviour, public engine::PointerHandler {
 public:
  // The mask decides which events the object is a receiver for. A probe made with Down alone
  // leaves no entry for the release or the click, although it overrides those methods too.
  explicit Probe(PointerEvent handled = kEverything, bool immediateDrag = false)
      : PointerHandler(handled), immediateDrag_(immediateDrag) {}
  // The threshold is switched off during the press, before the first move is judged, so even a
  // tiny move then starts a drag.
  void OnPointerDown(engine::PointerEventData& d) override {
    if (immediateDrag_) d.useDragThreshold = false;
    Note("down");
  }
  void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
  void OnPointerClick(engine::PointerEventData& d) override {
    Note("click");
    lastClickCount = d.clickCount;
  }
  void OnBeginDrag(engine::PointerEventData&) override { Note("begindrag"); }
  void OnDrag(engine::PointerEventData&) override { Note("drag"); }
  void OnEndDrag(engine::PointerEventData&) override { Note("enddrag"); }
  int lastClickCount = 0;

 private:
  void Note(const char* what) { journal.push_back(gameObject().name() + "." + what); }
  bool immediateDrag_;
};

class PointerRoutingTest : public ::testing::Test {
 protected:
  // The members, including the canvas and any widgets of a derived fixture, are built before SetUp
  // runs. The forced update lays them out again for this resolution, so that one canvas unit is
  // one pixel and tests can give positions in pixels.
  void SetUp() override {
    journal.clear();
    engine::Screen::SetResolution(1080, 1920);
    engine::Canvas::ForceUpdateCanvases();
  }
  // A test's raycaster may hold references to locals of the test body, which are gone by now, so
  // it has to be dropped before anything raycasts again.
  void TearDown() override {
    engine::EventSystem::SetWorldRaycaster(nullptr);
    engine::Screen::Reset();
  }

  // Press and release at one point, a frame each.
  void TapAt(Vector2 p) {
    InputSimulator::Tap(0, p);
    stepper.Step(2);
  }

  // At 60 frames a second the two frames of a tap last 1/30 s, which the click counting test
  // relies on. The stepper is declared before the canvas, so it exists when the canvas is made.
  engine::testing::Stepper stepper{1.0 / 60.0};
  GameObject& canvas = uitest::MakeCanvas("Canvas");
};

TEST_F(PointerRoutingTest, TheLastDrawnWidgetUnderTheFingerTakesThePress) {
  // Lower covers x 400 to 600 and y 800 to 1000; Upper covers x 460 to 660 and y 860 to 1060. So
  // (540, 940) lies in both and (420, 820) in Lower alone.
  auto& lower = uitest::MakeWidget("Lower", canvas, {500, 900}, {200, 200});
  lower.AddComponent<Probe>();
  auto& upper = uitest::MakeWidget("Upper", canvas, {560, 960}, {200, 200});
  upper.AddComponent<Probe>();

  TapAt({540, 940});  // where both overlap: the later sibling is drawn on top
  EXPECT_EQ(journal, (std::vector<std::string>{"Upper.down", "Upper.up", "Upper.click"}));

  journal.clear();
  TapAt({420, 820});  // only the lower one
  EXPECT_EQ(journal, (std::vector<std::string>{"Lower.down", "Lower.up", "Lower.click"}));

  // Canvases sort by their order before the hierarchy: one made later but ordered lower stays
  // beneath, one ordered higher covers everything.
  journal.clear();
  auto& backdrop = uitest::MakeCanvas("Backdrop", -1);
  uitest::MakeWidget("Behind", backdrop, {540, 940}, {50, 50}).AddComponent<Probe>();
  TapAt({540, 940});
  EXPECT_EQ(journal, (std::vector<std::string>{"Upper.down", "Upper.up", "Upper.click"}));

  journal.clear();
  auto& popup = uitest::MakeCanvas("Popup", 5);
  uitest::MakeWidget("Front", popup, {540, 940}, {50, 50}).AddComponent<Probe>();
  TapAt({540, 940});
  EXPECT_EQ(journal, (std::vector<std::string>{"Front.down", "Front.up", "Front.click"}));
}

TEST_F(PointerRoutingTest, ThePressGoesUpToTheFirstObjectThatHandlesIt) {
  auto& buttonObject = uitest::MakeWidget("Button", canvas, {540, 960}, {300, 100});
  auto& button = buttonObject.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // A child's position counts from its parent's corner, so (150, 50) is the middle of the 300 x
  // 100 button and the label covers the tapped point.
  auto& label = uitest::MakeWidget("Label", buttonObject, {150, 50}, {280, 80});
  label.AddComponent<engine::Text>().SetText("Play");

  TapAt({540, 960});  // lands on the label, which handles nothing
  EXPECT_EQ(clicks, 1);

  // The search passes over objects whose only handler is disabled.
  auto& panel = uitest::MakeWidget("Panel", canvas, {200, 200}, {300, 300});
  // Row and Cell are both centred on the tapped point. The touch lands on Cell, which has no
  // handler yet, passes Row's disabled one and stops at Panel.
  panel.AddComponent<Probe>(PointerEvent::Down);
  auto& row = uitest::MakeWidget("Row", panel, {150, 150}, {200, 200});
  row.AddComponent<Probe>(PointerEvent::Down).SetEnabled(false);
  auto& cell = uitest::MakeWidget("Cell", row, {100, 100}, {100, 100});
  TapAt({200, 200});
  EXPECT_EQ(journal, std::vector<std::string>{"Panel.down"});

  // Every handler on the receiving object gets the event.
  journal.clear();
  // Now the search ends at Cell itself. Panel, which took the previous press, must get nothing,
  // and both probes on Cell must write a line.
  cell.AddComponent<Probe>(PointerEvent::Down);
  cell.AddComponent<Probe>(PointerEvent::Down);
  TapAt({200, 200});
  EXPECT_EQ(journal, (std::vector<std::string>{"Cell.down", "Cell.down"}));
}

// Every way a top widget can be out of the way of a touch.
struct PassThroughCase {
  const char* name;
  // Runs after both widgets are built and before the tap. A plain function pointer is enough,
  // because the lambdas capture nothing and get the widget as their argument.
  void (*switchOff)(GameObject& top);
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const PassThroughCase& c, std::ostream* out) {
  *out << c.name;
}

// The base fixture already derives from Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PassThroughTest : public PointerRoutingTest,
                        public ::testing::WithParamInterface<PassThroughCase> {};

TEST_P(PassThroughTest, TheWidgetBeneathTakesThePress) {
  // Top lies wholly inside Beneath, so the tapped point is over both, and whatever Top fails to
  // catch has a receiver.
  auto& beneath = uitest::MakeWidget("Beneath", canvas, {540, 960}, {400, 400});
  beneath.AddComponent<Probe>();
  auto& top = uitest::MakeWidget("Top", canvas, {540, 960}, {200, 200});
  top.AddComponent<Probe>();
  GetParam().switchOff(top);

  TapAt({540, 960});
  EXPECT_EQ(journal, (std::vector<std::string>{"Beneath.down", "Beneath.up", "Beneath.click"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassThroughTest,
    ::testing::Values(PassThroughCase{"Hidden", [](GameObject& top) { top.SetActive(false); }},
                      PassThroughCase{"ImageDisabled",
                                      [](GameObject& top) {
                                        top.GetComponent<engine::Image>()->SetEnabled(false);
                                      }},
                      PassThroughCase{"NotARaycastTarget",
                                      [](GameObject& top) {
                                        top.GetComponent<engine::Image>()->SetRaycastTarget(false);
                                      }},
                      PassThroughCase{"GroupLetsTouchesThrough",
                                      [](GameObject& top) {
                                        top.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(
                                            false);
                                      }},
                      PassThroughCase{"ImageDestroyed",
                                      [](GameObject& top) {
                                        // Destroyed at once rather than at the end of the frame,
                                        // so the image is already gone when the press is routed.
                                        engine::DestroyImmediate(top.GetComponent<engine::Image>());
                                      }},
                      PassThroughCase{"OwnCanvasDisabled",
                                      [](GameObject& top) {
                                        // The widget gets a nested canvas of its own; disabling
                                        // that takes the image out of the hit test while the main
                                        // canvas goes on working.
                                        top.AddComponent<engine::Canvas>().SetEnabled(false);
                                      }},
                      PassThroughCase{"SquashedToNothing",
                                      [](GameObject& top) {
                                        // At scale zero the rect has no area, so no point can fall
                                        // inside it.
                                        top.transform().SetLocalScale({0, 0, 0});
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRoutingTest, ABlockingOverlayTakesThePressUnlessItsGroupLetsTouchesThrough) {
  auto& buttonObject = uitest::MakeWidget("Button", canvas, {540, 960}, {300, 100});
  int clicks = 0;
  buttonObject.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
  // A dimmer over the whole screen: a graphic with no handler.
  auto& dimmer = uitest::MakeWidget("Dimmer", canvas, {540, 960}, {1080, 1920});

  // The press lands on the dimmer and the search for a handler goes up through its parents, not
  // down to the button drawn beneath. A graphic without a handler therefore still blocks.
  TapAt({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(engine::EventSystem::Raycast({540, 960}), &dimmer);

  auto& group = dimmer.AddComponent<engine::CanvasGroup>();
  group.SetBlocksRaycasts(false);
  TapAt({540, 960});
  EXPECT_EQ(clicks, 1);

  // A graphic below the group lets touches through with it, unless its own group ignores the
  // groups above.
  auto& shade = uitest::MakeWidget("Shade", dimmer, {540, 960}, {1080, 1920});
  TapAt({540, 960});
  EXPECT_EQ(clicks, 2);
  // Shade's own group still blocks raycasts by default. Once it stops listening to the dimmer's
  // group it catches the touch again, and the click count stays at 2.
  shade.AddComponent<engine::CanvasGroup>().SetIgnoreParentGroups(true);
  TapAt({540, 960});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(engine::EventSystem::Raycast({540, 960}), &shade);
}

TEST_F(PointerRoutingTest, TheReleaseReachesThePressedWidgetAfterTheFingerMovedOff) {
  auto& pad = uitest::MakeWidget("Pad", canvas, {540, 960}, {200, 200});
  // Without the drag events in its mask the pad writes nothing for the long move, so the journal
  // shows the press and the release alone.
  pad.AddComponent<Probe>(PointerEvent::Down | PointerEvent::Up | PointerEvent::Click);
  auto& other = uitest::MakeWidget("Other", canvas, {540, 300}, {200, 200});
  other.AddComponent<Probe>();

  InputSimulator::Press(0, {540, 960});
  InputSimulator::Move(0, {540, 300});
  InputSimulator::Release(0, {540, 300});
  stepper.Step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"Pad.down", "Pad.up"}))
      << "released over another widget: no click anywhere";
}

TEST_F(PointerRoutingTest, AHiddenOrDestroyedWidgetGetsNoRelease) {
  // The first round leaves its hidden pad in the scene, and the second builds another on the same
  // spot. The hidden one must not take that press either.
  for (bool destroy : {false, true}) {
    journal.clear();
    auto& pad = uitest::MakeWidget("Pad", canvas, {540, 960}, {200, 200});
    pad.AddComponent<Probe>();
    InputSimulator::Press(0, {540, 960});
    // The press has to be delivered before the pad goes away, since the test is about a widget
    // that already holds the finger.
    stepper.Step();
    ASSERT_EQ(journal, std::vector<std::string>{"Pad.down"});
    if (destroy) {
      engine::DestroyImmediate(pad);
    } else {
      pad.SetActive(false);
    }
    // The 20 pixel move is long enough to start a drag, so the unchanged journal also rules out
    // drag events to the lost widget.
    InputSimulator::Move(0, {560, 960});
    InputSimulator::Release(0, {560, 960});
    stepper.Step(2);
    EXPECT_EQ(journal, std::vector<std::string>{"Pad.down"}) << (destroy ? "destroyed" : "hidden");
  }
}

struct ClickCase {
  const char* name;
  // Needs two points at least. With exactly two there is no move between the press and the
  // release.
  std::vector<Vector2> path;  // press at the first point, move through, release at the last
  bool clicks;
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const ClickCase& c, std::ostream* out) {
  *out << c.name;
}

class ClickTest : public PointerRoutingTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
  // A covers x 200 to 400 and B x 700 to 900, both from y 860 to 1060. Every path that may click
  // starts and ends on A, and B must stay at zero even when the release lands on it.
  auto& a = uitest::MakeWidget("A", canvas, {300, 960}, {200, 200});
  int clicksA = 0;
  a.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicksA; });
  auto& b = uitest::MakeWidget("B", canvas, {800, 960}, {200, 200});
  int clicksB = 0;
  b.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicksB; });

  const auto& path = GetParam().path;
  InputSimulator::Press(0, path.front());
  for (size_t i = 1; i + 1 < path.size(); ++i) InputSimulator::Move(0, path[i]);
  InputSimulator::Release(0, path.back());
  // One frame per point and one to spare: a path of three points runs for four frames.
  stepper.Step(static_cast<int>(path.size()) + 1);
  EXPECT_EQ(clicksA, GetParam().clicks ? 1 : 0);
  EXPECT_EQ(clicksB, 0);
}

// What counts is where the path starts and ends. "OffAndBackOn" strays 460 pixels away and still
// clicks, and "MovedAlongIt" clicks despite a move of about 32 pixels, because nothing here takes
// drags.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickTest,
    ::testing::Values(ClickCase{"ReleasedOnIt", {{300, 960}, {300, 960}}, true},
                      ClickCase{"MovedAlongIt", {{250, 960}, {260, 990}, {350, 940}}, true},
                      ClickCase{"OffAndBackOn", {{300, 960}, {300, 500}, {310, 960}}, true},
                      ClickCase{"ReleasedOnAnother", {{300, 960}, {800, 960}}, false},
                      ClickCase{"ReleasedOnNothing", {{300, 960}, {300, 100}}, false},
                      ClickCase{"PressedOnNothing", {{300, 100}, {300, 960}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRoutingTest, ACancelledTouchReleasesWithoutAClick) {
  auto& pad = uitest::MakeWidget("Pad", canvas, {540, 960}, {200, 200});
  pad.AddComponent<Probe>();
  InputSimulator::Press(0, {540, 960});
  // The finger is still over the pad, where a normal release would have clicked. The cancel must
  // still send the up event, so that the pad does not stay pressed.
  InputSimulator::Cancel(0);
  stepper.Step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Pad.down", "Pad.up"}));
}

TEST_F(PointerRoutingTest, ANonInteractableButtonSwallowsTheClick) {
  auto& under = uitest::MakeWidget("Under", canvas, {540, 960}, {400, 400});
  under.AddComponent<Probe>();
  auto& buttonObject = uitest::MakeWidget("Button", canvas, {540, 960}, {200, 200});
  auto& button = buttonObject.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  // Interactable differs from blocking raycasts: the button still catches the touch and merely
  // ignores it, so Under gets nothing.
  button.SetInteractable(false);
  TapAt({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(journal.empty()) << "the widget beneath gets nothing either";

  button.SetInteractable(true);
  auto& group = buttonObject.AddComponent<engine::CanvasGroup>();
  // The button's own flag is true again, yet IsInteractable also asks the group. Disabling the
  // group component lifts its veto.
  group.SetInteractable(false);
  TapAt({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.IsInteractable());

  group.SetEnabled(false);
  TapAt({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, ADragBeginsPastTheThresholdAndEndsWithTheFingerAnywhere) {
  auto& knob = uitest::MakeWidget("Knob", canvas, {540, 960}, {100, 100});
  knob.AddComponent<Probe>();
  InputSimulator::Press(0, {540, 960});
  InputSimulator::Move(0, {545, 960});  // 5 px: not yet a drag
  InputSimulator::Move(0, {552, 960});  // 12 px
  InputSimulator::Move(0, {900, 200});  // off the knob
  InputSimulator::Release(0, {900, 200});
  stepper.Step(5);
  // The 5 pixel move leaves no entry. The 12 pixel move gives begindrag and a first drag in one
  // frame, the next move a second drag. The release is off the knob, so there is no click, and
  // enddrag follows up.
  EXPECT_EQ(journal, (std::vector<std::string>{"Knob.down", "Knob.begindrag", "Knob.drag",
                                               "Knob.drag", "Knob.up", "Knob.enddrag"}));

  journal.clear();
  // The first probe is disabled so that the one added next writes alone; otherwise the events
  // would be journaled twice.
  knob.GetComponent<Probe>()->SetEnabled(false);
  knob.AddComponent<Probe>(kEverything, /*immediateDrag=*/true);
  // A move of 2 pixels is below the threshold but starts a drag for this probe. The finger is
  // released on the knob, so the click comes as well, between up and enddrag: a drag by the
  // pressed object itself does not cancel its click.
  InputSimulator::Drag(0, {540, 960}, {542, 960}, 1);
  stepper.Step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"Knob.down", "Knob.begindrag", "Knob.drag",
                                               "Knob.up", "Knob.click", "Knob.enddrag"}));
}

TEST_F(PointerRoutingTest, DraggingAListFromOneOfItsButtonsReleasesTheButtonWithoutAClick) {
  auto& list = uitest::MakeWidget("List", canvas, {540, 960}, {600, 1000});
  list.AddComponent<Probe>(PointerEvent::BeginDrag | PointerEvent::Drag | PointerEvent::EndDrag);
  auto& item = uitest::MakeWidget("Item", list, {300, 500}, {500, 100});
  int clicks = 0;
  auto& button = item.AddComponent<engine::Button>();
  button.onClick.AddListener([&] { ++clicks; });

  InputSimulator::Press(0, {540, 960});
  // The button takes no drag events, so the search for a drag receiver goes on up to the list. As
  // the list is a different object from the pressed one, the button is let go at that moment.
  InputSimulator::Move(0, {540, 1060});
  stepper.Step(2);
  EXPECT_FALSE(button.isPressed());
  // Released back on the item, where a plain press would have clicked. The missing click is thus
  // due to the drag, not to the place of the release.
  InputSimulator::Release(0, {540, 960});
  stepper.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"List.begindrag", "List.drag", "List.enddrag"}));
}

TEST_F(PointerRoutingTest, ThreeDObjectsGetWhatTheUiLeavesThemThroughTheWorldRaycaster) {
  auto& crate = GameObject::Create("Crate");
  auto& lid = GameObject::Create("Lid", &crate.transform());
  crate.AddComponent<Probe>(PointerEvent::Down | PointerEvent::Up);
  std::vector<Vector2> asked;
  engine::Ref<GameObject> lidRef(lid);
  // Answers with the lid for the part of the screen below y = 500 and with null, meaning no hit,
  // elsewhere. It also records the points it is asked about, to show that they arrive as screen
  // pixels.
  engine::EventSystem::SetWorldRaycaster([&](Vector2 p) -> GameObject* {
    asked.push_back(p);
    return p.y < 500 ? lidRef.get() : nullptr;
  });
  auto& hud = uitest::MakeWidget("Hud", canvas, {540, 300}, {200, 200});
  hud.AddComponent<Probe>(PointerEvent::Down | PointerEvent::Up);

  TapAt({100, 300});  // the collider's child: the press goes up to the crate
  EXPECT_EQ(journal, (std::vector<std::string>{"Crate.down", "Crate.up"}));
  EXPECT_EQ(asked.front(), Vector2(100, 300));

  journal.clear();
  // At y = 300 the raycaster would answer with the lid here too, so Hud's entries show that the UI
  // comes first.
  TapAt({540, 300});  // a widget over the crate wins
  EXPECT_EQ(journal, (std::vector<std::string>{"Hud.down", "Hud.up"}));
}

TEST_F(PointerRoutingTest, ACameraCanvasNamesItsCameraAsThePressCamera) {
  // The canvas takes its camera as a reference to a plain component, so an empty behaviour can
  // stand in for one.
  struct StandInCamera : engine::Behaviour {};
  auto& cameraObject = GameObject::Create("Camera");
  auto& camera = cameraObject.AddComponent<StandInCamera>();
  auto& world = uitest::MakeCanvas("World");
  auto* worldCanvas = world.GetComponent<engine::Canvas>();
  worldCanvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
  worldCanvas->SetWorldCamera(engine::Ref<engine::Component>(camera));

  struct CameraProbe : engine::Behaviour, engine::PointerHandler {
    CameraProbe() : PointerHandler(PointerEvent::Down) {}
    void OnPointerDown(engine::PointerEventData& d) override { seen = d.pressEventCamera; }
    engine::Ref<engine::Component> seen;
  };
  auto& onCamera = uitest::MakeWidget("OnCamera", world, {200, 200}, {100, 100});
  auto& probe = onCamera.AddComponent<CameraProbe>();
  auto& onOverlay = uitest::MakeWidget("OnOverlay", canvas, {800, 200}, {100, 100});
  auto& overlayProbe = onOverlay.AddComponent<CameraProbe>();

  TapAt({200, 200});
  TapAt({800, 200});
  EXPECT_EQ(probe.seen.get(), &camera);
  EXPECT_EQ(overlayProbe.seen.get(), nullptr);
}

TEST_F(PointerRoutingTest, QuickSecondPressesOnOneObjectCountClicks) {
  auto& pad = uitest::MakeWidget("Pad", canvas, {540, 960}, {200, 200});
  auto& probe = pad.AddComponent<Probe>();
  TapAt({540, 960});
  EXPECT_EQ(probe.lastClickCount, 1);
  TapAt({540, 960});  // 2 frames later
  EXPECT_EQ(probe.lastClickCount, 2);
  // Half a second is too long a pause to continue the series, so the count starts again at 1.
  stepper.StepFor(0.5);
  TapAt({540, 960});
  EXPECT_EQ(probe.lastClickCount, 1);
}

// The hit test keeps what it can between frames; each change here must reach it. Beneath the
// probe point, bottom up: "Under" on a lower canvas, then on the main canvas "Back", "Front"
// inside "Panel" (which has a group and a canvas of its own but no graphic), and a hidden
// "Ghost" over everything.
struct HitScene {
  // The cases change the scene through plain function pointers, which can't capture the fixture,
  // so everything they touch is handed over here by reference.
  engine::testing::Stepper& stepper;
  GameObject& canvas;
  GameObject& lower;
  GameObject& back;
  GameObject& panel;
  GameObject& front;
  GameObject& ghost;
};

struct KeptHitCase {
  const char* name;
  void (*change)(HitScene&);
  const char* expected;  // the object hit afterwards
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const KeptHitCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr Vector2 kProbe{540, 960};

class KeptHitTest : public PointerRoutingTest, public ::testing::WithParamInterface<KeptHitCase> {
 protected:
  // Gives a name even for a miss, so a failed comparison prints two readable words instead of
  // pointers.
  static std::string HitAt(Vector2 p) {
    const engine::Graphic* g = engine::EventSystem::RaycastUI(p);
    return g ? g->gameObject().name() : "nothing";
  }

  // Built by hand because MakeWidget would give it an image, and the panel must have no graphic.
  // With its anchors at the canvas corner it is centred on the probe point; its own corner is at
  // (340, 760), so Front at (200, 200) inside it lands on (540, 960).
  GameObject& MakePanel() {
    auto& go = GameObject::CreateWith<engine::RectTransform>("Panel", &canvas.transform());
    auto& rt = uitest::Rect(go);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetSizeDelta({400, 400});
    rt.SetAnchoredPosition(kProbe);
    go.AddComponent<engine::CanvasGroup>();
    go.AddComponent<engine::Canvas>();
    return go;
  }

  // The order of these members is the order of creation, and so the sibling order that decides who
  // is drawn on top: Back, Panel, Ghost. The scene comes last because it binds references to the
  // others.
  GameObject& lower = uitest::MakeCanvas("Lower", -1);
  GameObject& under = uitest::MakeWidget("Under", lower, kProbe, {300, 300});
  GameObject& back = uitest::MakeWidget("Back", canvas, kProbe, {600, 600});
  GameObject& panel = MakePanel();
  GameObject& front = uitest::MakeWidget("Front", panel, {200, 200}, {200, 200});
  GameObject& ghost = uitest::MakeWidget("Ghost", canvas, kProbe, {100, 100});
  HitScene scene{stepper, canvas, lower, back, panel, front, ghost};
};

TEST_P(KeptHitTest, AChangeBetweenTwoHitTestsReachesTheSecond) {
  ghost.SetActive(false);
  // The first hit test fills what is kept and the second, a frame later, may use it. The hit test
  // after the change gets no step from here, so changes must count at once unless the case steps
  // by itself.
  ASSERT_EQ(HitAt(kProbe), "Front");
  stepper.Step();
  ASSERT_EQ(HitAt(kProbe), "Front");

  GetParam().change(scene);
  EXPECT_EQ(HitAt(kProbe), GetParam().expected);
}

// Expects an object that has a canvas; the result of GetComponent is dereferenced unchecked.
engine::Canvas& CanvasOf(GameObject& go) {
  return *go.GetComponent<engine::Canvas>();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptHitTest,
    ::testing::Values(
        KeptHitCase{"FrontHidden", [](HitScene& s) { s.front.SetActive(false); }, "Back"},
        KeptHitCase{"PanelHidden", [](HitScene& s) { s.panel.SetActive(false); }, "Back"},
        KeptHitCase{"GhostShown", [](HitScene& s) { s.ghost.SetActive(true); }, "Ghost"},
        KeptHitCase{"GhostImageEnabledAgain",
                    [](HitScene& s) {
                      auto* image = s.ghost.GetComponent<engine::Image>();
                      // Disabled before the ghost is shown, so the hit test in between sees an
                      // active ghost without a usable image. Enabling the image must then bring it
                      // in by itself.
                      image->SetEnabled(false);
                      s.ghost.SetActive(true);
                      (void)engine::EventSystem::RaycastUI(kProbe);  // kept without it
                      image->SetEnabled(true);
                    },
                    "Ghost"},
        KeptHitCase{"FrontImageDisabled",
                    [](HitScene& s) { s.front.GetComponent<engine::Image>()->SetEnabled(false); },
                    "Back"},
        KeptHitCase{
            "FrontNotARaycastTarget",
            [](HitScene& s) { s.front.GetComponent<engine::Image>()->SetRaycastTarget(false); },
            "Back"},
        KeptHitCase{"PanelGroupLetsTouchesThrough",
                    [](HitScene& s) {
                      s.panel.GetComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
                    },
                    "Back"},
        KeptHitCase{"PanelCanvasDisabled", [](HitScene& s) { CanvasOf(s.panel).SetEnabled(false); },
                    "Back"},
        KeptHitCase{"FrontDestroyedNow", [](HitScene& s) { engine::DestroyImmediate(s.front); },
                    "Back"},
        KeptHitCase{"FrontDestroyedAtTheFrameEnd",
                    [](HitScene& s) {
                      // The removal waits for the end of the frame, hence the step before the hit
                      // test.
                      engine::Destroy(s.front);
                      s.stepper.Step();
                    },
                    "Back"},
        KeptHitCase{
            "FrontImageDestroyed",
            [](HitScene& s) { engine::DestroyImmediate(s.front.GetComponent<engine::Image>()); },
            "Back"},
        KeptHitCase{"CoverAdded",
                    [](HitScene& s) {
                      // The new widget becomes the last sibling on the main canvas, so it is drawn
                      // over Front although it is much smaller.
                      uitest::MakeWidget("Cover", s.canvas, kProbe, {50, 50});
                    },
                    "Cover"},
        KeptHitCase{"ImageAddedToThePanel",
                    [](HitScene& s) { s.panel.AddComponent<engine::Image>(); }, "Front"},
        KeptHitCase{"BackMadeTheLastSibling",
                    [](HitScene& s) { s.back.transform().SetAsLastSibling(); }, "Back"},
        KeptHitCase{"PanelMovedAway",
                    [](HitScene& s) {
                      // Only the parent moves. Front goes with it and then spans 0 to 200 on both
                      // axes, far from the probe point.
                      uitest::Rect(s.panel).SetAnchoredPosition({100, 100});
                    },
                    "Back"},
        KeptHitCase{"PanelScaledToNothing",
                    [](HitScene& s) {
                      s.panel.transform().SetLocalScale({0, 0, 0});
                    },
                    "Back"},
        KeptHitCase{"PanelResized",
                    [](HitScene& s) {
                      // The panel shrinks about its centre, so its corner moves from (340, 760) to
                      // (490, 910). Front, placed from that corner, is now centred on (690, 1110)
                      // and starts at x = 590, past the probe point.
                      uitest::Rect(s.panel).SetSizeDelta({100, 100});
                    },
                    "Back"},
        KeptHitCase{"PanelPivotMoved",
                    [](HitScene& s) {
                      // With the pivot in its corner the panel starts at (540, 960), which puts
                      // Front's centre at (740, 1160).
                      uitest::Rect(s.panel).SetPivot({0, 0});
                    },
                    "Back"},
        KeptHitCase{"PanelAnchorsMoved",
                    [](HitScene& s) {
                      // The same offset now counts from the middle of the canvas, so the panel's
                      // centre moves to (1080, 1920) and takes Front along.
                      uitest::Rect(s.panel).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                    },
                    "Back"},
        KeptHitCase{"CanvasRescaled",
                    [](HitScene& s) {
                      // The main canvas is halved: Back is centred on pixel (270, 480) and ends at
                      // x = 420, so it misses the probe point. The lower canvas has no scaler, so
                      // Under stays at (540, 960) and is hit.
                      s.canvas.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(0);
                      engine::Screen::SetResolution(540, 960);
                      s.stepper.Step();
                    },
                    "Under"},
        KeptHitCase{"FrontMovedToTheLowerCanvas",
                    [](HitScene& s) { s.front.transform().SetParent(&s.lower.transform()); },
                    "Back"},
        KeptHitCase{"LowerSortedAbove", [](HitScene& s) { CanvasOf(s.lower).SetSortingOrder(1); },
                    "Under"},
        KeptHitCase{"MainCanvasDrawnByACamera",
                    [](HitScene& s) {
                      // A canvas drawn by a camera lies beneath those drawn straight onto the
                      // screen, so Lower wins in spite of its lower sorting order.
                      CanvasOf(s.canvas).SetRenderMode(
                          engine::Canvas::RenderMode::ScreenSpaceCamera);
                    },
                    "Under"},
        // The panel's own canvas becomes a root, drawn over the lower one.
        KeptHitCase{"MainCanvasDisabled", [](HitScene& s) { CanvasOf(s.canvas).SetEnabled(false); },
                    "Front"},
        KeptHitCase{"MainCanvasHidden", [](HitScene& s) { s.canvas.SetActive(false); }, "Under"},
        KeptHitCase{
            "PopupCanvasAdded",
            [](HitScene&) {
              // A whole canvas is added with no step before the hit test. Its higher order puts
              // even a 10 x 10 widget over the rest.
              uitest::MakeWidget("Popup", uitest::MakeCanvas("PopupCanvas", 3), kProbe, {10, 10});
            },
            "Popup"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
