#pragma once

namespace engine {
class Button;
}  // namespace engine

class CameraHandle;
class GameManager;
class Shop;
class UIManager;

namespace content {

// The cockpit-item shop's panels, on a canvas of their own drawn over the HUD and the menu: the
// four category pages (steering wheels, shifters, left and right dashboard items) with their
// tabs, one button per catalogue entry with its lock, frame, tick and price or ad button, the
// quad bike's overlays over the first two tabs, the coin text, the back button and the interior
// view with its own back button. The menu's shop button opens it. Fills the shop's catalogues.
void BuildShopPanel(Shop& shop, UIManager& ui, GameManager& game, engine::Button& shopButton);

}  // namespace content
