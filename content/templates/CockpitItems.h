#pragma once

class DashBoard;

namespace content {

// The cockpit's interchangeable 3-D items under the dashboard's object: one per entry of each
// shop catalogue, in catalogue order, filling the dashboard's four arrays. Entry 0 of each kind
// shows until the shop restores the player's choice.
void BuildCockpitItems(DashBoard& dashBoard);

}  // namespace content
