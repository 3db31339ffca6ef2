#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/testing/Stepper.h"

namespace {

// A persistent event that each scene load wires again: the listeners of destroyed owners are
// neither called nor kept.
TEST(EventTest, ListenersOfDestroyedOwnersAreSkippedAndDroppedAtTheNextAdd) {
  engine::testing::Stepper stepper;
  engine::Event<> event;
  int calls = 0;
  event.AddListener([&calls] { ++calls; });
  for (int load = 0; load < 5; ++load) {
    auto& owner = engine::GameObject::Create("SceneListener");
    event.AddListener(owner, [&calls] { ++calls; });
    engine::DestroyImmediate(owner);
  }
  event.Invoke();
  EXPECT_EQ(calls, 1) << "only the listener without an owner runs";
  EXPECT_EQ(event.listenerCount(), 2u) << "the plain listener and the last dead one, until an add";
  auto& live = engine::GameObject::Create("Live");
  event.AddListener(live, [&calls] { calls += 10; });
  EXPECT_EQ(event.listenerCount(), 2u);
  event.Invoke();
  EXPECT_EQ(calls, 12);
}

}  // namespace
