/*
 * Builds the shop's widget tree and ties it to the game objects that act on it. The catalogues are
 * copied into the shop first; each entry then becomes a button whose lock, frame and tick are
 * written back into that same entry, so the shop can switch them later. Taps reach Shop and
 * GameManager through bound listeners, while plain showing and hiding of panels is done by small
 * listeners here. The main panel and the interior view are siblings on one canvas, and both start
 * hidden.
 */
#include "content/scenes/ShopPanel.h"

#include <cstdint>
#include <string>
#include <vector>

#include "content/scenes/UiBuilders.h"
#include "content/tables/ShopCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Shop.h"
#include "game/Scripts/UIManager.h"

namespace content {
namespace {

using engine::Vector2;

// Above the HUD's canvas (0), below the ad panels (10).
constexpr int kShopOrder = 5;
constexpr int kColumns = 4;
constexpr float kCellSize = 230.0f;
constexpr float kItemSize = 210.0f;

using ui::Bind;
using ui::ButtonWidget;
using ui::Panel;
using ui::RectOf;
using ui::Widget;

// Lets touches through unless told otherwise, so pictures laid over a button do not swallow its
// taps.
engine::GameObject& Picture(const std::string& name, engine::GameObject& parent, Vector2 position,
                            Vector2 size, const std::string& sprite, bool blocksTouches = false) {
  auto& object = Widget(name, parent, position, size);
  ui::Picture(object, sprite).SetRaycastTarget(blocksTouches);
  return object;
}

engine::Text& Label(const std::string& name, engine::GameObject& parent, Vector2 position,
                    Vector2 size, const std::string& text) {
  return ui::Label(name, parent, ui::kCentre, position, size, text, 40);
}

// The listener holds a Ref and tests it on each click, so a click after the object is gone does
// nothing. Several listeners may share one button, as on the back and interior buttons.
void SetActiveOnClick(engine::Button& button, engine::GameObject& object, bool active) {
  engine::Ref<engine::GameObject> ref(&object);
  button.onClick.AddListener(object, [ref, active] {
    if (ref) ref->SetActive(active);
  });
}

// The operations of one kind's buttons.
struct KindButtons {
  const char* page;
  const char* entry;
  // Member pointers let one BuildEntry serve all four kinds; each of the three operations receives
  // the entry's ID.
  void (Shop::*select)(int32_t);
  void (Shop::*buy)(int32_t);
  void (Shop::*watch)(int32_t);
};

// The row order is a contract: BuildPages pairs row k with catalogue k and passes the same k to
// ShowCategoryItems. Moving a row without its catalogue would bind, say, shifter entries to the
// steering operations.
constexpr KindButtons kKinds[] = {
    {"SteeringPage", "Steering", &Shop::SelectSteering, &Shop::UnLockSteering,
     &Shop::UnLockSteering_With_RewadedAd},
    {"ShifterPage", "Shifter", &Shop::SelectShifter, &Shop::UnLockShifter,
     &Shop::UnLockShifter_With_RewadedAd},
    {"LeftItemPage", "LeftItem", &Shop::SelectLeftItem, &Shop::UnLockLefftItem,
     &Shop::UnLockLefftItem_With_RewadedAd},
    {"RightItemPage", "RightItem", &Shop::SelectRightItem, &Shop::UnLockRightItem,
     &Shop::UnLockRightItem_With_RewadedAd},
};

// Fills rows from the left, four to a row, centred on the page. Index 5 gives column 1 and row 1,
// so x = (1 - 1.5) * 230 = -115 and y = 480 - 250 = 230.
Vector2 CellPosition(int32_t index) {
  const float column = static_cast<float>(index % kColumns);
  const float row = static_cast<float>(index / kColumns);
  return {(column - (kColumns - 1) * 0.5f) * kCellSize, 480.0f - row * (kCellSize + 20.0f)};
}

// One entry: tapping its picture selects it, the button at its foot buys it (price) or asks
// for a rewarded ad. The lock over the picture goes once the entry is owned or selected.
void BuildEntry(Shop& shop, const KindButtons& kind, engine::GameObject& page, UnLockItems& item) {
  const std::string id = std::to_string(item.ID);
  // The cell comes from the ID, not from the place in the catalogue: two entries of one kind with
  // equal IDs would overlap, and a gap in the IDs leaves an empty cell.
  auto& button = ButtonWidget(std::string(kind.entry) + "Item" + id, page, CellPosition(item.ID),
                              {kItemSize, kItemSize});
  const int32_t entryId = item.ID;
  // The member pointer and the ID are captured by value, so the listener does not depend on this
  // function's locals or references.
  Bind(button, shop, [select = kind.select, entryId](Shop& s) { (s.*select)(entryId); });
  auto& entry = button.gameObject();
  Picture("Picture", entry, {0.0f, 30.0f}, {140.0f, 140.0f}, item.itemSprite);
  auto& lock = Picture("Lock", entry, {0.0f, 30.0f}, {140.0f, 140.0f}, "item_lock");
  auto& selected = Picture("Selected", entry, {0.0f, 0.0f}, {kItemSize, kItemSize}, "item_frame");
  auto& tick = Picture("Tick", entry, {70.0f, 70.0f}, {50.0f, 50.0f}, "tick");
  selected.SetActive(false);
  tick.SetActive(false);
  lock.SetActive(!item.isFree);
  // The entry is changed in place, so it has to be the shop's own element and not a copy.
  // Assigning the catalogue again after this would lose these links.
  item.lockIMG = &lock;
  item.selectedIMG = &selected;
  item.tickIMG = &tick;
  // A free entry ends here: it gets no unlock button and no price.
  if (item.isFree) return;
  // One flag picks the button's name, its operation and its caption together, so the three cannot
  // disagree.
  const bool byAd = UnlockedByRewardedAd(item);
  auto& unlock = ButtonWidget(std::string(kind.entry) + (byAd ? "Ad" : "Buy") + id, entry,
                              {0.0f, -75.0f}, {190.0f, 56.0f});
  Bind(unlock, shop,
       [unlockWith = byAd ? kind.watch : kind.buy, entryId](Shop& s) { (s.*unlockWith)(entryId); });
  Label("Price", unlock.gameObject(), {0.0f, 0.0f}, {190.0f, 56.0f},
        byAd ? "AD" : std::to_string(item.cash));
}

void BuildPages(Shop& shop, engine::GameObject& panel) {
  // Pointers to the shop's vectors, in the same order as kKinds, so that BuildEntry writes to the
  // originals.
  std::vector<UnLockItems>* catalogues[] = {&shop.steeringItems, &shop.shiftersItems,
                                            &shop.leftItems, &shop.rightItems};
  for (int32_t k = 0; k < 4; ++k) {
    const KindButtons& kind = kKinds[k];
    // Tabs stand 250 apart around the centre: x is -375, -125, 125 and 375 for k from 0 to 3.
    auto& tab = ButtonWidget(std::string("CategoryBTN") + std::to_string(k), panel,
                             {-375.0f + 250.0f * static_cast<float>(k), 700.0f}, {230.0f, 120.0f});
    Bind(tab, shop, [k](Shop& s) { s.ShowCategoryItems(k); });
    auto& marker = Picture("CategorySelected", tab.gameObject(), {0.0f, -70.0f}, {230.0f, 16.0f},
                           "tab_marker");
    auto& page = Widget(kind.page, panel, {0.0f, -100.0f}, {1000.0f, 1300.0f});
    for (UnLockItems& item : *catalogues[k]) BuildEntry(shop, kind, page, item);
    // Just the first category starts open, with its marker lit to match.
    marker.SetActive(k == 0);
    page.SetActive(k == 0);
    // Markers and pages are appended in step, so index k means the same category in both lists.
    shop.CategorySelectedIMG.emplace_back(&marker);
    shop.allCategoryPanels.emplace_back(&page);
  }
  // The quad bike has a handlebar and no shifter: their tabs are covered on its level.
  for (int32_t k = 0; k < 2; ++k) {
    // Uses the same position and size as tab k, and blocks touches so that the covered tab cannot
    // be tapped.
    auto& overlay = Picture("QuadBikeLock" + std::to_string(k), panel,
                            {-375.0f + 250.0f * static_cast<float>(k), 700.0f}, {230.0f, 120.0f},
                            "tab_locked", true);
    overlay.SetActive(false);
    shop.lockPanelsImgs.emplace_back(&overlay);
  }
}

}  // namespace

void BuildShopPanel(Shop& shop, UIManager& ui, GameManager& game, engine::Button& shopButton) {
  // Must precede BuildPages, which walks these vectors and stores widget pointers in their
  // elements.
  shop.steeringItems = SteeringCatalogue();
  shop.shiftersItems = ShifterCatalogue();
  shop.leftItems = LeftItemCatalogue();
  shop.rightItems = RightItemCatalogue();

  auto& canvas = engine::GameObject::CreateWith<engine::RectTransform>("ShopCanvas");
  canvas.AddComponent<engine::Canvas>().SetSortingOrder(kShopOrder);
  canvas.AddComponent<engine::CanvasScaler>();

  auto& panel = Panel("ShopPanel", canvas);
  BuildPages(shop, panel);
  ui.totalCash.emplace_back(&Label("ShopCashText", panel, {250.0f, 850.0f}, {400.0f, 80.0f}, "0"));
  auto& back = ButtonWidget("ShopBackBTN", panel, {-420.0f, 850.0f}, {140.0f, 120.0f});
  SetActiveOnClick(back, panel, false);
  Bind(back, game, [](GameManager& g) { g.StoreBackAd(); });

  // The interior view: the shop steps aside while the dashboard is lifted for a closer look.
  auto& interior =
      engine::GameObject::CreateWith<engine::RectTransform>("InteriorPanel", &canvas.transform());
  // Anchored to the canvas's opposite corners with no extra size, the view takes the canvas's full
  // extent.
  auto& interiorRect = RectOf(interior);
  interiorRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  interiorRect.SetSizeDelta({0.0f, 0.0f});
  auto& look = ButtonWidget("InteriorBTN", panel, {420.0f, 850.0f}, {140.0f, 120.0f});
  Bind(look, shop, [](Shop& s) { s.DashBoardUp(); });
  // The view is a child of the canvas and not of the panel; otherwise hiding the panel would hide
  // the view as well.
  SetActiveOnClick(look, panel, false);
  SetActiveOnClick(look, interior, true);
  auto& interiorBack =
      ButtonWidget("InteriorBackBTN", interior, {-420.0f, 850.0f}, {140.0f, 120.0f});
  Bind(interiorBack, shop, [](Shop& s) { s.DashBoardDown(); });
  Bind(interiorBack, game, [](GameManager& g) { g.InteriorBackAd(); });
  // Mirror of the opening button: the view goes and the shop panel returns, still on the category
  // last shown.
  SetActiveOnClick(interiorBack, interior, false);
  SetActiveOnClick(interiorBack, panel, true);
  interior.SetActive(false);
  panel.SetActive(false);

  SetActiveOnClick(shopButton, panel, true);
}

}  // namespace content
