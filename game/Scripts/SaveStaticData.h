#pragma once

#include <string>

// State that lives for the whole process and survives every reload of "GamePlay".
struct SaveStaticData {
  static inline bool isTimeTrials = false;
  static inline std::string storeSceneName;
  static inline int lastRandomLevel = 0;
  static inline bool restartCheck = false;
  static inline int jeepRandomMaterialNo = 0;
};
