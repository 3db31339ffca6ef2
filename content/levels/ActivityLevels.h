#pragma once

namespace content {

// The main levels built around an activity (the numbers are in content/Content.h); each is
// authored in its own levels/<Name>Level.cpp.
void BuildPassengerLevel();
void BuildZooLevel();
void BuildZebraCrossingLevel();
void BuildAmbulanceLevel();
void BuildFireTruckLevel();
void BuildQuadBikeLevel();

}  // namespace content
