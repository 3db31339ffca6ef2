#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Template.h"

namespace engine {
class Material;
}

namespace content {

// The player's vehicles, built around their own origin at ground level and tagged "Player":
// a rigid body, a body box, four wheels (all driven, the front two steering, the rear two with
// the handbrake), the drive controller and the reference sheet.
engine::Template CarTemplate();
// The challenge mode's one vehicle; its body is recoloured at every spawn.
engine::Template JeepTemplate();
std::vector<std::shared_ptr<engine::Material>> JeepMaterials();
// The zoo level's car: the ordinary car with two visitors on its back seat, shown once they
// have boarded.
engine::Template ZooCarTemplate();
// The fork-lift level's vehicle: a small car with a fork in front (a seat for the load at its
// tip) and the fork's Up and Down buttons in the cockpit.
engine::Template ForkLiftTemplate();
// The ambulance level's vehicle: a tall van with two rear doors on hinges at its back corners
// and two seated crew.
engine::Template AmbulanceTemplate();
// A police car: the siren sounds from its start, its lights on the roof; the cockpit's push
// button switches both.
engine::Template PoliceCarTemplate();
// The fire-truck level's vehicle: a siren like the police car's, and the water cannon on its
// roof with its jet, off until the fire fight.
engine::Template FireTruckTemplate();
// The quad-bike level's vehicle (is_QuardBikeActivity): a light four-wheeler with its handlebar
// ("Cockpit/Handlebar") in place of a steering wheel, the pedal markers ("RightPress",
// "LeftPress") that show the gear, and smoke at the rear tyres.
engine::Template QuadBikeTemplate();
inline constexpr const char* kQuadBikeHandlebar = "Cockpit/Handlebar";
inline constexpr const char* kQuadBikeRightPress = "RightPress";
inline constexpr const char* kQuadBikeLeftPress = "LeftPress";
// The vehicle of each main level: the car, or the level's activity vehicle.
engine::Template MainLevelVehicle(int level);

}  // namespace content
