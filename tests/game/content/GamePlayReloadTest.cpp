/*
 * Loads "GamePlay" three times and compares what each load built, object by object. A sceneLoaded
 * listener turns each build into a list of text lines at once, because the objects themselves are
 * gone by the time the lists are compared. The listener has to be added before the first load,
 * which supplies the list the two reloads are measured against.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using engine::GameObject;

// "%a" writes the float in hexadecimal without rounding, so 1.0 reads 0x1p+0 and a difference in
// the last bit still changes the text.
std::string Bits(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(f));
  return text;
}

std::string Bits(engine::Vector2 v) {
  return Bits(v.x) + "," + Bits(v.y);
}

std::string Bits(engine::Vector3 v) {
  return Bits(v.x) + "," + Bits(v.y) + "," + Bits(v.z);
}

// "GamePlay" as its build and the Awake and OnEnable calls left it, one line per object, depth
// first: its name, whether it is active, its components' kinds, every id counted from the first
// root's, the pose to the bit and, for a rectangle, its whole layout.
std::vector<std::string> Built(engine::Scene scene) {
  std::vector<std::string> out;
  const auto roots = scene.GetRootGameObjects();
  if (roots.empty()) return out;
  // Signed 64-bit, so an object whose id lies below the first root's gets a negative offset
  // instead of wrapping round.
  const auto base = static_cast<int64_t>(roots.front()->GetInstanceID());
  auto id = [base](const engine::Object& o) {
    return std::to_string(static_cast<int64_t>(o.GetInstanceID()) - base);
  };
  // A std::function because the lambda has to call itself for the children.
  std::function<void(const GameObject&, const std::string&)> visit = [&](const GameObject& go,
                                                                         const std::string& path) {
    const std::string at = path + "/" + go.name();
    std::string line = at + (go.activeSelf() ? " on #" : " off #") + id(go);
    for (size_t i = 0; i < go.componentCount(); ++i) {
      const engine::Component& c = *go.GetComponentAt(i);
      line += std::string(" ") + typeid(c).name() + "#" + id(c);
    }
    const engine::Transform& t = go.transform();
    line += " at " + Bits(t.localPosition()) + " scale " + Bits(t.localScale());
    if (const auto* rect = engine::RectTransform::Of(&t))
      line += " anchors " + Bits(rect->anchorMin()) + " " + Bits(rect->anchorMax()) + " pivot " +
              Bits(rect->pivot()) + " size " + Bits(rect->sizeDelta());
    // The parent's line goes in before its children's, so a changed sibling order shifts lines and
    // fails the comparison.
    out.push_back(line);
    for (size_t i = 0; i < go.childCount(); ++i) visit(go.childObject(i), at);
  };
  for (const GameObject* root : roots) visit(*root, "");
  return out;
}

// Content's own "GamePlay", built fresh and then reloaded as next level and retry reload it.
TEST(GamePlayReloadTest, EveryReloadBuildsTheSameObjectsIdsOrderAndLayoutAsTheFirstLoad) {
  gameplaytest::ResetGameState();
  engine::testing::Stepper stepper{0.02};
  std::vector<std::vector<std::string>> builds;
  engine::SceneManager::sceneLoaded().AddListener([&](engine::Scene scene, engine::LoadSceneMode) {
    // Other scenes that load along the way would upset the count of three builds.
    if (scene.name() == "GamePlay") builds.push_back(Built(scene));
  });
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  for (int reload = 1; reload <= 2; ++reload) {
    engine::Ref<GameObject> before(GameObject::Find("Refrence"));
    ASSERT_TRUE(gameplaytest::LoadGamePlay(stepper)) << "reload " << reload;
    EXPECT_TRUE(before.expired()) << "the old scene is gone";
  }
  ASSERT_EQ(builds.size(), 3u);
  // Without a lower bound, three empty lists would pass as equal.
  ASSERT_GT(builds[0].size(), 400u) << "the whole scene, menus and shop included";
  for (size_t i = 1; i < builds.size(); ++i) {
    SCOPED_TRACE("reload " + std::to_string(i));
    // The loop below indexes both lists up to the first one's size, so the sizes must match first.
    ASSERT_EQ(builds[i].size(), builds[0].size());
    for (size_t line = 0; line < builds[0].size(); ++line)
      ASSERT_EQ(builds[i][line], builds[0][line]) << "object " << line;
  }
}

}  // namespace
