// Every sprite the game shows has a drawing: walks the real Scene1 (a fresh save and a
// fully built one with staff and customers), opens every panel by its button and the
// rest by their handlers, and checks each sprite id against the sprite table; and the
// table's colour icons come out of the emoji font in colour.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/panel_control.h"
#include "core/common.h"
#include "e2e/scene1_game.h"
#include "progression/blind_box.h"
#include "progression/money_man.h"
#include "progression/offline.h"
#include "progression/random_event.h"
#include "progression/sign_in.h"
#include "render/icon_atlas.h"
#include "render/sprites.h"
#include "staff/staff_manager.h"
#include "ui/setting.h"

namespace {

// The sprite of every image in the scene, shown or not.
void CollectSprites(engine::Scene& scene, std::set<std::string>& ids) {
  for (const auto& o : scene.objects())
    if (!o->isDestroyed())
      if (const auto* img = o->GetComponent<engine::Image>()) ids.insert(img->sprite);
}

// Sprites the game sets while it runs: goods, events, calendar days, switches, buttons.
void CollectRuntimeSprites(std::set<std::string>& ids) {
  for (ItemType t : {ItemType::Sunflower, ItemType::SunflowerOil, ItemType::Honey, ItemType::Corn, ItemType::CornFlour,
                     ItemType::Wool, ItemType::Bread})
    ids.insert(Common::GetItemSprite(t));
  if (auto* ev = RandomEvent::InstanceIfExists()) ids.insert(ev->eventIcons.begin(), ev->eventIcons.end());
  if (auto* sign = SignIn::InstanceIfExists()) ids.insert(sign->dayBtnSprites.begin(), sign->dayBtnSprites.end());
  if (Setting::Instance) ids.insert(Setting::Instance->switchSprites.begin(), Setting::Instance->switchSprites.end());
  if (auto* staff = StaffManager::InstanceIfExists()) ids.insert(staff->btnSprites.begin(), staff->btnSprites.end());
}

std::string Missing(const std::set<std::string>& ids) {
  std::string missing;
  for (const std::string& id : ids)
    if (!render::FindSprite(id)) missing += " '" + id + "'";
  return missing;
}

TEST(SpriteTable, EverySpriteOfTheBuiltSceneAndItsPanelsHasADrawing) {
  std::set<std::string> ids;
  {
    // A fresh save: the loading look, the start-up panels and the first offers.
    e2e::Scene1Game game;
    game.Load();
    game.Step(0.5f);
    CollectSprites(game.scene(), ids);
    game.CloseSelfOpeningPanels();
  }
  {
    // Everything built and hired: customers shop, staff work, every panel opens.
    e2e::Scene1Game game;
    e2e::Scene1Game::SaveEveryAreaBuilt();
    e2e::Scene1Game::SaveAllStaffHired();
    engine::Prefs::Global().SetInt("Scene1/moneyCount", 5000);
    game.Load();
    game.CloseSelfOpeningPanels();
    game.Step(40);
    CollectSprites(game.scene(), ids);
    for (const char* panel : {"settings", "staff", "upgrade", "quests", "tasks", "signin", "help"}) {
      ASSERT_TRUE(OpenPanelByName(panel)) << panel;
      game.Step(0.5f);
      EXPECT_NE(MainManager::curUIPanel, UIPanel::Main) << panel << " did not open";
      CollectSprites(game.scene(), ids);
      CloseOpenPanel();
      game.Step(0.5f);
    }
    // The panels that open by themselves, from their handlers.
    if (auto* ev = RandomEvent::InstanceIfExists()) {
      ev->CreateEvent();
      game.Step(0.5f);
      CollectSprites(game.scene(), ids);
    }
    if (auto* bb = BlindBox::InstanceIfExists()) {
      bb->ShowBlindWindow();
      game.Step(0.5f);
      CollectSprites(game.scene(), ids);
      CloseOpenPanel();
      game.Step(0.5f);
    }
    // Customers and thieves made from their templates carry their bubbles and marks.
    if (Common* common = Common::Instance()) {
      for (const engine::Prefab& p : common->customerTemplateArray) game.scene().Instantiate(p);
      game.scene().Instantiate(common->thiefTemplate);
    }
    CollectSprites(game.scene(), ids);
    CollectRuntimeSprites(ids);
  }
  EXPECT_GT(ids.size(), 40u);  // the walk did reach the panels
  EXPECT_EQ(Missing(ids), "") << "sprite ids with no drawing";
}

TEST(SpriteTable, AnIdWithoutAnEntryHasNoDrawingAndShowsTheWarningLook) {
  EXPECT_EQ(render::FindSprite("icon_no_such_thing"), nullptr);
  const render::SpriteLook& warning = render::LookupSprite("icon_no_such_thing");
  ASSERT_FALSE(warning.parts.empty());
  EXPECT_EQ(warning.parts[0].color, (engine::Color::FromBytes(255, 0, 255, 255)));
  // Ids are matched whole, never by the words they contain.
  EXPECT_EQ(render::FindSprite("icon_sunflower_big"), nullptr);
  ASSERT_NE(render::FindSprite("icon_quest"), nullptr);
  ASSERT_NE(render::FindSprite("icon_task"), nullptr);
  EXPECT_STRNE(render::FindSprite("icon_quest")->parts[0].icon, render::FindSprite("icon_task")->parts[0].icon);
}

TEST(SpriteTable, IconsComeOutOfTheEmojiFontInColour) {
  render::IconAtlas atlas(false);
  std::string error;
  const std::vector<std::string> icons = render::SpriteIcons();
  ASSERT_TRUE(atlas.Build(icons, &error)) << error;
  for (const std::string& icon : icons) {
    const render::IconCell* cell = atlas.Find(icon);
    ASSERT_NE(cell, nullptr) << icon;
    EXPECT_GE(cell->width, 100) << icon;
    // Count coloured pixels (channels far apart) inside the icon's cell.
    const int x0 = static_cast<int>(cell->u0 * static_cast<float>(atlas.width()) + 0.5f);
    const int y0 = static_cast<int>(cell->v0 * static_cast<float>(atlas.height()) + 0.5f);
    int coloured = 0;
    for (int y = y0; y < y0 + cell->height; ++y)
      for (int x = x0; x < x0 + cell->width; ++x) {
        const std::uint8_t* p = &atlas.pixels()[(static_cast<std::size_t>(y) * atlas.width() + x) * 4];
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        if (p[3] > 200 && hi - lo > 60) ++coloured;
      }
    EXPECT_GT(coloured, cell->width * cell->height / 20) << icon << " is not a colour picture";
  }
}

// The atlas the build baked is the font's icons, pixel for pixel: a start that takes it
// shows what rendering the font would.
TEST(SpriteTable, TheBakedAtlasHoldsTheFontsIconsPixelForPixel) {
  if (!render::IconAtlas::HasBaked()) GTEST_SKIP() << "built without a baked atlas";
  const std::vector<std::string> icons = render::SpriteIcons();
  render::IconAtlas baked(false), font(false);
  std::string error;
  ASSERT_TRUE(baked.Build(icons, &error)) << error;
  EXPECT_TRUE(baked.baked()) << "the start rendered the icons from the font";
  ASSERT_TRUE(font.BuildFromFont(icons, &error)) << error;
  EXPECT_FALSE(font.baked());
  for (const std::string& icon : icons) {
    const render::IconCell* b = baked.Find(icon);
    const render::IconCell* f = font.Find(icon);
    ASSERT_NE(b, nullptr) << icon;
    ASSERT_NE(f, nullptr) << icon;
    ASSERT_EQ(b->width, f->width) << icon;
    ASSERT_EQ(b->height, f->height) << icon;
    int differing = 0;
    for (int y = 0; y < b->height; ++y)
      for (int x = 0; x < b->width * 4; ++x) {
        const std::size_t bi = (static_cast<std::size_t>(b->y + y) * baked.width() + b->x) * 4 + x;
        const std::size_t fi = (static_cast<std::size_t>(f->y + y) * font.width() + f->x) * 4 + x;
        if (baked.pixels()[bi] != font.pixels()[fi]) ++differing;
      }
    EXPECT_EQ(differing, 0) << icon;
  }
}

}  // namespace
#endif
