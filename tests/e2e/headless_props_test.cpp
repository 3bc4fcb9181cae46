// The real Scene1 with every area built and the staff hired, drawn and not drawn: the
// customers' carts and packed boxes trail their customers only where they are seen,
// and the shop plays out the same either way.
#include <gtest/gtest.h>

#include <map>

#include "app/panel_control.h"
#include "core/asset_manager.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "store/cart.h"
#include "store/customer.h"
#include "store/item_box.h"

namespace {

using e2e::Scene1Game;
using engine::Vec3;

struct Watched {
  int customersMoved = 0;       // customers that walked more than 1 m from where their cart was first seen
  int cartsLeftBehind = 0;      // of those, carts still where they were first seen
  int cartsAlongside = 0;       // of those, carts within 2.5 m of their customer (a trailing cart lags)
  int boxesCarried = 0;         // packed boxes seen in a customer's hands for at least 2 s
  int boxesLeftBehind = 0;      // of those, boxes still where they were first seen
  int boxesAlongside = 0;       // of those, boxes within 1.5 m of their customer's box point
  std::int32_t money = 0;       // the wallet at the end
  std::uint64_t customers = 0;  // customers that came
};

Watched Play(bool drawn) {
  Scene1Game g;
  Scene1Game::SaveEveryAreaBuilt();
  Scene1Game::SaveAllStaffHired();
  g.Load();
  g.scene().SetDrawn(drawn);
  struct Seen {
    Vec3 cartAt, boxAt;
    double boxSince = -1;
    bool moved = false, boxCounted = false;
  };
  std::map<std::uint64_t, Seen> seen;
  Watched w;
  // As the headless game does, each panel that opens by itself is closed at once.
  for (int frame = 0; frame < 90 * 60; ++frame) {
    if (MainManager::curUIPanel != UIPanel::Main && MainManager::curUIPanel != UIPanel::CVC) CloseOpenPanel();
    g.Frame();
    g.scene().ForEachObjectOfType<Customer>([&](Customer* c) {
      const std::uint64_t id = c->gameObject()->id();
      auto [it, fresh] = seen.try_emplace(id);
      Seen& s = it->second;
      if (fresh) ++w.customers;
      if (c->cart) {
        if (fresh) s.cartAt = c->cart->Position();
        if (!s.moved && e2e::FlatDistance(c->transform()->Position(), s.cartAt) > 1.0f) {
          s.moved = true;
          ++w.customersMoved;
          w.cartsLeftBehind += e2e::FlatDistance(c->cart->Position(), s.cartAt) < 1e-4f;
          w.cartsAlongside += e2e::FlatDistance(c->cart->Position(), c->transform()->Position()) < 2.5f;
        }
      }
      if (ItemBox* box = c->itemBox; box && box->tarTrans && !s.boxCounted) {
        if (s.boxSince < 0) {
          s.boxSince = g.scene().time.time;
          s.boxAt = box->transform()->Position();
        } else if (g.scene().time.time - s.boxSince >= 2) {
          s.boxCounted = true;
          ++w.boxesCarried;
          w.boxesLeftBehind += Vec3::Distance(box->transform()->Position(), s.boxAt) < 1e-4f;
          w.boxesAlongside += Vec3::Distance(box->transform()->Position(), box->tarTrans->Position()) < 1.5f;
        }
      }
    });
  }
  if (AssetManager* wallet = AssetManager::InstanceIfExists()) w.money = wallet->moneyCount;
  return w;
}

TEST(HeadlessProps, CartsAndPackedBoxesTrailTheirCustomersOnlyWhereTheShopIsDrawn) {
  const Watched drawn = Play(true);
  const Watched headless = Play(false);
  ASSERT_GE(drawn.customersMoved, 3);
  ASSERT_GE(drawn.boxesCarried, 2);
  EXPECT_EQ(drawn.cartsAlongside, drawn.customersMoved);
  EXPECT_EQ(drawn.cartsLeftBehind, 0);
  EXPECT_EQ(drawn.boxesAlongside, drawn.boxesCarried);
  EXPECT_EQ(drawn.boxesLeftBehind, 0);
  EXPECT_EQ(headless.cartsLeftBehind, headless.customersMoved);
  EXPECT_EQ(headless.boxesLeftBehind, headless.boxesCarried);
  // Nothing else depends on where they are: the same customers come, walk and pay.
  EXPECT_EQ(headless.customers, drawn.customers);
  EXPECT_EQ(headless.customersMoved, drawn.customersMoved);
  EXPECT_EQ(headless.boxesCarried, drawn.boxesCarried);
  EXPECT_EQ(headless.money, drawn.money);
}

}  // namespace
