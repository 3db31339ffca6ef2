#pragma once

#include <cstdint>

// What an objective zone does once the vehicle is inside it.
enum class ZoneType : int32_t {
  Win = 0,
  Pickup = 1,
  CraneActivity = 2,
  ZooActivity = 3,
  TrainActivity = 4,
  Drop = 5,
  ForkLift = 6,
  FireTruckActivity = 7,
  TargetChange = 8,
  Null = 9,
  TutorialZebarCrossing = 10,
};
