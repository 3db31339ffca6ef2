#pragma once

namespace content {

// The gameplay scene's panels around ads, on a canvas of their own drawn over the HUD and the
// menu: the ad toolkit's loading, wait and no-internet panels, wired to the ad manager's
// editor events, and the game's no-internet popup with its retry button.
void BuildAdPanels();

}  // namespace content
