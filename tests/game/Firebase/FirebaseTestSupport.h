#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "game/Firebase/FirebaseManager.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/common/Journal.h"
#include "sdk/common/Timing.h"

namespace firebase_test {

using CorvaneAssets::Firebase::FirebaseManager;
using Names = std::vector<std::string>;

// The persistent services object as a scene would build it: the table is set before it wakes.
inline FirebaseManager& MakeManager(const std::vector<FirebaseManager::DefaultValue>& table = {},
                                    const std::string& name = "Services") {
  auto& object = engine::GameObject::Create(name);
  object.SetActive(false);
  auto& manager = object.AddComponent<FirebaseManager>();
  manager._defaultValues = table;
  object.SetActive(true);
  return manager;
}

// Holds the dependency check so the test decides when (and on which thread) it completes.
inline void HoldDependencyCheck(
    sdk::analytics::DependencyStatus status = sdk::analytics::DependencyStatus::Available,
    sdk::analytics::TaskStatus task = sdk::analytics::TaskStatus::Completed) {
  sdk::analytics::AnalyticsBackend::DependencyCheck().Push({task, status}, sdk::Timing::Held());
}

inline bool HasLine(engine::LogType type, const std::string& text) {
  for (const auto& line : engine::Debug::Lines())
    if (line.type == type && line.text == text) return true;
  return false;
}

inline int CountLines(const std::string& fragment) {
  int count = 0;
  for (const auto& line : engine::Debug::Lines())
    if (line.text.find(fragment) != std::string::npos) ++count;
  return count;
}

inline bool JournalHas(const std::string& sdkName, const std::string& line) {
  for (const auto& entry : sdk::Journal::Lines(sdkName))
    if (entry == line) return true;
  return false;
}

// A clean engine, console and application flags for each test.
class Services {
 public:
  Services() {
    engine::Application::Reset();
    engine::Debug::ClearLines();
  }
  ~Services() { engine::Application::Reset(); }

  engine::testing::Stepper stepper;
};

}  // namespace firebase_test
