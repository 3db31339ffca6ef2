/*
 * Builds the tutorial's objects on the HUD once and stores pointers to them in the tutorial's
 * fields, for the tutorial to show and hide later. The hands, the level-3 panel, the bubble and
 * the crane hints are switched off before they are handed over; only the wheel's highlight is left
 * on. After the build, the one piece of code that still runs from here is the panel button's
 * listener, which reports the step back to the tutorial.
 */
#include "content/scenes/TutorialHints.h"

#include <string>

#include "content/scenes/UiBuilders.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/HandMove.h"
#include "game/Scripts/Tutorial.h"
#include "game/vehicle/SteeringWheelC.h"

namespace content {
namespace {

using engine::Vector2;

using ui::kBottomLeft;
using ui::kCentre;
using ui::kTop;
using ui::RectOf;
using ui::Stretched;
using ui::Widget;

// Where the HUD puts the wheel.
constexpr Vector2 kWheelCentre{330.0f, 330.0f};

// A picture that lets touches through to what lies under it, unless told otherwise.
engine::Image& Picture(engine::GameObject& object, const std::string& sprite,
                       bool blocksTouches = false) {
  // The `ui::` is needed: a plain `Picture(object, sprite)` would pick this function through its
  // default argument and call itself without end.
  auto& image = ui::Picture(object, sprite);
  image.SetRaycastTarget(blocksTouches);
  return image;
}

engine::Text& Label(const std::string& name, engine::GameObject& parent, Vector2 size,
                    const std::string& text) {
  return ui::Label(name, parent, kCentre, {0.0f, 0.0f}, size, text, 44);
}

// A hand sweeping over the wheel; hidden until the tutorial shows it, so it only moves then.
engine::GameObject& Hand(const std::string& name, engine::GameObject& parent, float radius) {
  // The holder is a point of no size on the wheel's centre, so the hand's offset is measured from
  // there: with radius 120 the hand starts at (330 + 120, 330) = (450, 330) from the parent's
  // bottom left corner.
  auto& holder = Widget(name, parent, kBottomLeft, kWheelCentre, {0.0f, 0.0f});
  auto& handObject = Widget("Hand", holder, kCentre, {radius, 0.0f}, {140.0f, 140.0f});
  Picture(handObject, "tutorial_hand");
  auto& move = handObject.AddComponent<HandMove>();
  move.hand = &RectOf(handObject);
  move.radius = radius;
  // Switching off the holder takes the hand under it along, so the holder is what has to be
  // switched on again.
  holder.SetActive(false);
  return holder;
}

// Covers the screen until its button is pressed: the step is done then.
engine::GameObject& ThirdLevelPanel(engine::GameObject& hud, Tutorial& tutorial) {
  auto& panel = Stretched("ThirdLevelTutorial", hud);
  Picture(panel, "tutorial_backdrop", true);
  auto& card = Widget("Card", panel, kCentre, {0.0f, 100.0f}, {900.0f, 600.0f});
  Picture(card, "tutorial_card");
  Label("Text", card, {800.0f, 300.0f},
        "Tap the gear button to switch between driving forward and reverse.");
  auto& okObject =
      Widget("ThirdLevelTutorialBTN", card, kCentre, {0.0f, -200.0f}, {360.0f, 140.0f});
  // The button must take touches itself, as the card and its text let them through to the
  // backdrop.
  Picture(okObject, "ThirdLevelTutorialBTN", true);
  auto& ok = okObject.AddComponent<engine::Button>();
  // The listener outlives this call, so it holds Refs and tests each one when pressed instead of
  // keeping the bare references.
  engine::Ref<Tutorial> step(&tutorial);
  engine::Ref<engine::GameObject> shown(&panel);
  ok.onClick.AddListener(tutorial, [step, shown] {
    if (step) step->ThirdLevelDoneTutorial();
    if (shown) shown->SetActive(false);
  });
  panel.SetActive(false);
  return panel;
}

// The hint bubble near the top, grown from nothing each time it shows.
engine::Text& Bubble(engine::GameObject& hud) {
  auto& bubble = Widget("DialogueBubble", hud, kTop, {0.0f, -420.0f}, {900.0f, 180.0f});
  Picture(bubble, "dialogue_bubble");
  bubble.transform().SetLocalScale(engine::Vector3::zero());
  engine::Text& text = Label("DialogueText", bubble, {840.0f, 150.0f}, "");
  bubble.SetActive(false);
  return text;
}

// A crane hint: a line of text on the HUD, hidden until the crane shows it.
engine::GameObject& CraneHint(const std::string& name, engine::GameObject& hud, Vector2 at,
                              const std::string& text) {
  auto& hint = Widget(name, hud, kTop, at, {800.0f, 120.0f});
  Label("Text", hint, {780.0f, 110.0f}, text);
  hint.SetActive(false);
  return hint;
}

}  // namespace

void BuildTutorialHints(engine::GameObject& hud, Tutorial& tutorial, SteeringWheelC& wheel) {
  tutorial.steeringWheelC = &wheel;
  // The highlight and both hands share this holder; the panel, the bubble and the crane hints hang
  // directly on the HUD, so they stay when the holder goes.
  auto& hints = Stretched("TutorialHints", hud);
  auto& steering = Widget("SteeringHint", hints, kBottomLeft, kWheelCentre, {460.0f, 460.0f});
  Picture(steering, "steering_hint");
  tutorial.steering = &steering;
  tutorial.firstLevel_Hand = &Hand("FirstLevelHand", hints, 120.0f);
  tutorial.secondLevel_Hand = &Hand("SecondLevelHand", hints, 160.0f);
  tutorial.thirdLevelTutorial = &ThirdLevelPanel(hud, tutorial);
  tutorial.dialogueText = &Bubble(hud);
  tutorial.Level_7_PickWoodDialogue =
      &CraneHint("PickWoodDialogue", hud, {0.0f, -620.0f}, "Press the button to pick the wood.");
  // It has the same place as the pick hint, so the two would overlap if both were on. The
  // indicator below sits 140 lower, which clears their height of 120.
  tutorial.Level_7_DropWoodDialogue =
      &CraneHint("DropWoodDialogue", hud, {0.0f, -620.0f}, "Press the button to drop the wood.");
  tutorial.Level_7_WoodDropIndecator = &CraneHint("WoodDropIndecator", hud, {0.0f, -760.0f},
                                                  "Turn the crane to the truck's load bed.");
}

}  // namespace content
