/*
 * Builds the shop list in two passes: first it reduces each shop's description to a name, an
 * opening price and area keys, then it makes the panel and one row per shop that could be
 * described. The number of shops kept sets the panel's height, so the list has to be full before
 * any widget is laid out. The widgets of a row are stored back in that shop's entry, where
 * ShopsPanel can reach them, and clicks go to the ShopsPanel component.
 */
#include "scene/shops_builder.h"

#include "core/scene_data.h"
#include "engine/resources.h"
#include "scene/game_scenes.h"
#include "scene/panels_builder.h"
#include "scene/scene_description.h"
#include "scene/ui_builder.h"
#include "scene/ui_palette.h"
#include "ui/shops_panel.h"

using engine::Vec2;
using namespace palette;

namespace {

// The shop's name and opening price as its file gives them, and its area keys.
bool Describe(const std::string& id, const SceneDescription* loaded, ShopsPanel::Shop& shop) {
  // Declared at function level because `loaded` may point into it until the last field is copied.
  std::optional<SceneDescription> read;
  if (!loaded) {
    const auto text = engine::Resources::LoadText("scenes/" + id);
    std::string error;
    if (text) read = ParseSceneDescription(*text, "scenes/" + id + ".json", &error);
    // A file that is absent or does not parse ends here, before `shop` is touched, and the caller
    // then leaves that shop out.
    if (!read) return false;
    loaded = &*read;
  }
  shop.sceneId = id;
  shop.nameTerm = loaded->shopName.empty() ? "StrShop" + id : loaded->shopName;
  shop.openPrice = loaded->openPrice;
  for (const AreaDescription& a : loaded->areas) shop.areaKeys.push_back(a.Key());
  return true;
}

}  // namespace

void BuildShops(HudContext& hud, engine::Transform& canvas, engine::Transform& leftBar) {
  engine::Scene& scene = hud.scene;
  auto* panel = scene.CreateObject("ShopsPanel")->AddComponent<ShopsPanel>();
  panel->loadingSceneName = kLoadingSceneName;
  for (const std::string& id : ShopSceneIds()) {
    ShopsPanel::Shop shop;
    // The running shop's description is already in hud.d, so only the others are read from their
    // files. A shop left out shifts the later ones up, so a row index counts within panel->shops,
    // not within ShopSceneIds().
    if (Describe(id, id == SceneData::GetSceneID() ? &hud.d : nullptr, shop)) panel->shops.push_back(shop);
  }
  engine::Button* btn = MakeBarButton(scene, leftBar, "ShopsBtn", {90, 810}, "icon_shop", "StrShopsBtn",
                                      [panel] { panel->ShopsBtnOnclick(); });
  panel->shopsBtn = btn->gameObject();
  panel->tipImg =
      MakeImage(scene, btn->gameObject()->transform, "TipImg", {50, 50}, {40, 40}, "dot_red", {1, 0.2f, 0.2f, 1});
  panel->panelBG = MakePanelBG(scene, canvas);
  // Each row adds 300 to a fixed 260: three shops give a height of 1160.
  const Vec2 size{940, 260.0f + 300.0f * static_cast<float>(panel->shops.size())};
  panel->shopsPanel = MakePanel(scene, canvas, "ShopsPanel", size, "StrShopsTitle");
  MakeCloseButton(scene, panel->shopsPanel, size, [panel] { panel->CloseBtnOnclick(); });
  // With three shops the row centres are at 320, 20 and -280; rows are 260 high and 300 apart,
  // which leaves a gap of 40.
  float y = size.y / 2 - 260;
  for (std::size_t i = 0; i < panel->shops.size(); ++i) {
    ShopsPanel::Shop& shop = panel->shops[i];
    // The click handlers capture this index rather than the `shop` reference, which would dangle
    // if the vector moved its entries.
    const int index = static_cast<int>(i);
    engine::GameObject* row = MakeImage(scene, panel->shopsPanel->transform, "ShopRow" + std::to_string(i), {0, y},
                                        {860, 260}, "row", kWhite);
    MakeTermText(scene, row->transform, "Name", {-130, 60}, shop.nameTerm, 40, kDark, {560, 60});
    MakeTermText(scene, row->transform, "BuiltLabel", {-250, -50}, "StrShopBuilt", 32, kDark, {300, 50});
    shop.builtText = MakeText(scene, row->transform, "Built", {-30, -50}, "0 / 0", 34, kDark, {200, 50});
    // The two buttons and the two texts made from here on share the right end of the row and
    // overlap when shown together, so each one's object is kept in the entry to be switched
    // separately.
    shop.goBtn = MakeTextButton(scene, row->transform, "GoBtn", {300, -40}, {200, 100}, "StrGo", "btn_blue", kBlue,
                                [panel, index] { panel->GoBtnOnclick(index); })
                     ->gameObject();
    shop.openBtn = MakeTextButton(scene, row->transform, "OpenBtn", {300, -40}, {200, 100}, "StrShopOpen", "btn_green",
                                  kGreen, [panel, index] { panel->OpenBtnOnclick(index); })
                       ->gameObject();
    shop.openPriceText = MakeText(scene, shop.openBtn->transform, "Price", {0, 85}, "0", 38, kGold, {200, 60});
    shop.hereText =
        MakeTermText(scene, row->transform, "Here", {300, -40}, "StrShopHere", 32, kGreen, {240, 60})->gameObject();
    shop.lockedText =
        MakeTermText(scene, row->transform, "Locked", {250, -40}, "StrShopLocked", 28, kDark, {330, 90})->gameObject();
    y -= 300;
  }
}
