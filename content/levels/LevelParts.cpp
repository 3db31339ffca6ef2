/*
 * Describes the main levels' decoration as lists of plain boxes and registers one template for
 * each level and tier. The first level has hand-placed lists, and the later ones get theirs from
 * TownEdge. Registering only stores the data; the objects are created when a template's function
 * runs, as children of one root.
 */
#include "content/levels/LevelParts.h"

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/LevelBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector3;

// Only the pointer to the name is copied with a Prop, so it must be a string literal or something
// else that lives as long. `center` is relative to the part's root, and `size` is the full extent.
struct Prop {
  const char* name;
  Vector3 center;
  Vector3 size;
  Color color;
  bool solid;
};

// Keep the colours above the lists: globals in one file are initialised from top to bottom, and
// the lists copy these values.
const Color kHedge{0.2f, 0.5f, 0.2f, 1.0f};
const Color kConcrete{0.7f, 0.7f, 0.68f, 1.0f};
const Color kBrick{0.6f, 0.3f, 0.25f, 1.0f};
const Color kGlass{0.5f, 0.7f, 0.85f, 1.0f};

// lvl1 runs from the origin up to (0, 50) and on to (12, 100): the solid props keep 20 m or
// more to the side of it; only the lamps, drawn but not solid, line the road.
const std::vector<Prop> kLvl1Light = {
    {"Hedge1", {-22.0f, 0.6f, 30.0f}, {2.0f, 1.2f, 16.0f}, kHedge, false},
    {"Hedge2", {-22.0f, 0.6f, 70.0f}, {2.0f, 1.2f, 16.0f}, kHedge, false},
    {"Hedge3", {34.0f, 0.6f, 60.0f}, {2.0f, 1.2f, 20.0f}, kHedge, false},
};

const std::vector<Prop> kLvl1Medium = {
    {"Warehouse", {-40.0f, 4.0f, 45.0f}, {16.0f, 8.0f, 24.0f}, kConcrete, true},
    {"Shop", {45.0f, 3.0f, 85.0f}, {12.0f, 6.0f, 12.0f}, kBrick, true},
    {"Kiosk", {30.0f, 1.5f, 20.0f}, {4.0f, 3.0f, 4.0f}, kBrick, true},
};

// The billboard is centred at y = 6 and is 4 m high, so it hangs from 4 to 8; the other props have
// their centre at half their height and stand on the ground.
const std::vector<Prop> kLvl1Full = {
    {"Tower", {-45.0f, 15.0f, 110.0f}, {12.0f, 30.0f, 12.0f}, kGlass, true},
    {"Billboard", {38.0f, 6.0f, 120.0f}, {10.0f, 4.0f, 0.4f}, kBrick, false},
    {"Lamp1", {-6.0f, 3.0f, 25.0f}, {0.3f, 6.0f, 0.3f}, kConcrete, false},
    {"Lamp2", {-6.0f, 3.0f, 65.0f}, {0.3f, 6.0f, 0.3f}, kConcrete, false},
};

// The other main levels get their decoration well clear of every road they lay (which stay
// within 40 m of the centre line): the same town edge, a little further on each level.
std::vector<Prop> TownEdge(int level, int tier) {
  // Level 2 starts its town edge at z = 60 and level 4 at z = 80.
  const float z = 40.0f + 10.0f * static_cast<float>(level);
  std::vector<Prop> props = {
      {"HedgeWest", {-90.0f, 0.6f, z}, {2.0f, 1.2f, 30.0f}, kHedge, false},
      {"HedgeEast", {90.0f, 0.6f, z + 40.0f}, {2.0f, 1.2f, 30.0f}, kHedge, false},
  };
  // The tier checks are thresholds, so tier 2 passes this one too: tiers 0, 1 and 2 give 2, 4 and
  // 5 props.
  if (tier >= 1) {
    props.push_back(
        {"Warehouse", {-110.0f, 4.0f, z + 30.0f}, {16.0f, 8.0f, 24.0f}, kConcrete, true});
    props.push_back({"Shop", {110.0f, 3.0f, z + 80.0f}, {12.0f, 6.0f, 12.0f}, kBrick, true});
  }
  if (tier >= 2)
    props.push_back({"Tower", {-120.0f, 15.0f, z + 90.0f}, {12.0f, 30.0f, 12.0f}, kGlass, true});
  return props;
}

engine::Template Part(const std::string& name, const std::vector<Prop>& props) {
  // The name and the list are captured by value, because the lists from TownEdge are temporaries
  // that are gone once registration returns.
  return {name, [name, props]() -> engine::GameObject& {
            auto& root = engine::GameObject::Create(name);
            for (const Prop& prop : props)
              blocks::Block(prop.name, prop.center, prop.size, prop.color, prop.solid,
                            &root.transform());
            return root;
          }};
}

}  // namespace

void RegisterLevelParts() {
  engine::Resources::Register("LevelParts0-2/lvl1_tier0-2", Part("lvl1_tier0-2", kLvl1Light));
  engine::Resources::Register("LevelParts2-4/lvl1_tier2-4", Part("lvl1_tier2-4", kLvl1Medium));
  engine::Resources::Register("LevelParts/lvl1_tier", Part("lvl1_tier", kLvl1Full));
  // Starts at 2 because the first level is registered above. Level 3, for example, gets
  // "LevelParts0-2/lvl3_tier0-2", whose root object carries the part of the path after the slash.
  for (int level = 2; level <= kMainLevels; ++level) {
    const std::string lvl = "lvl" + std::to_string(level);
    engine::Resources::Register("LevelParts0-2/" + lvl + "_tier0-2",
                                Part(lvl + "_tier0-2", TownEdge(level, 0)));
    engine::Resources::Register("LevelParts2-4/" + lvl + "_tier2-4",
                                Part(lvl + "_tier2-4", TownEdge(level, 1)));
    engine::Resources::Register("LevelParts/" + lvl + "_tier",
                                Part(lvl + "_tier", TownEdge(level, 2)));
  }
}

}  // namespace content
