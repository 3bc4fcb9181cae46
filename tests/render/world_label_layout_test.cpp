// The labels standing over places in the world and the customers' wish bubbles, as the
// front end lays them out in the real built and busy Scene1 seen through its game
// camera: wherever the player walks, at the smallest and the largest window, no two of
// them cover each other and none covers a side-bar button or its name, nor in the close
// shot of a theft. Their boxes are
// the rectangles laid out for their parts; every text of them fits its rectangle in all
// thirteen languages at the usual and the largest text size, so what is drawn stays
// inside the box whatever the language. And the spreading itself, on a small table.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/panel_control.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "render/label_layout.h"
#include "render/scene_walker.h"
#include "render/text.h"
#include "render/text_fit.h"

namespace {

// The picture (always 9:16, letterboxed in a window of another shape) in the smallest
// window the game allows, at its default size and at full height.
constexpr std::pair<int, int> kWindows[] = {{180, 320}, {540, 960}, {1080, 1920}};

struct PixelRect {
  std::string name;
  float minX, minY, maxX, maxY;
};

// Every shown button of a side bar with its name under it, in window pixels.
void BarButtons(engine::Scene& scene, const engine::Transform* bar, const render::ReferenceMapping& m,
                std::vector<PixelRect>& out) {
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy() || !o->GetComponent<engine::Button>() ||
        !o->transform.IsChildOf(bar))
      continue;
    engine::Vec2 mn, mx;
    o->GetComponent<engine::UIRect>()->ScreenRect(mn, mx);
    if (engine::Transform* label = o->transform.Find("Label")) {
      engine::Vec2 lmn, lmx;
      label->gameObject()->GetComponent<engine::UIRect>()->ScreenRect(lmn, lmx);
      mn = {std::min(mn.x, lmn.x), std::min(mn.y, lmn.y)};
      mx = {std::max(mx.x, lmx.x), std::max(mx.y, lmx.y)};
    }
    out.push_back({o->name, m.offsetX + mn.x * m.scale, mn.y * m.scale, m.offsetX + mx.x * m.scale, mx.y * m.scale});
  }
}

std::string NameOf(const render::FrameData& frame, const render::WorldLabelBox& b) {
  const engine::GameObject* g = frame.canvases[static_cast<std::size_t>(b.canvas)].canvas->gameObject();
  const engine::Transform* parent = g->transform.parent();
  return g->name + (parent ? " of " + parent->gameObject()->name : "");
}

// The frame's labels as the front end lays them out in a window of `w` x `h` pixels.
const std::vector<render::WorldLabelBox>& LayOut(const render::FrameData& frame, render::WorldLabelLayout& layout,
                                                 const render::ReferenceMapping& m, render::Mat4& vp) {
  vp = render::Mat4::Perspective(frame.fieldOfView, static_cast<float>(m.width) / static_cast<float>(m.height), 0.3f,
                                 500.0f) *
       render::Mat4::ViewFromCamera(frame.cameraPosition, frame.cameraRotation);
  render::LabelView view;
  view.viewProjection = &vp;
  view.cameraPosition = frame.cameraPosition;
  view.cameraRotation = frame.cameraRotation;
  view.fovY = frame.fieldOfView;
  view.mapping = m;
  return layout.LayOut(frame, view);
}

// Every shown button of both side bars with its name, in the window's pixels.
std::vector<PixelRect> SideBarButtons(engine::Scene& scene, const render::ReferenceMapping& m) {
  std::vector<PixelRect> bars;
  BarButtons(scene, MainManager::Instance()->leftBar, m, bars);
  BarButtons(scene, MainManager::Instance()->rightBar, m, bars);
  return bars;
}

bool Covers(const render::WorldLabelBox& a, const PixelRect& r) {
  return a.MinX() < r.maxX && r.minX < a.MaxX() && a.MinY() < r.maxY && r.minY < a.MaxY();
}

class WorldLabelLayoutScene : public ::testing::Test {
 protected:
  void SetUp() override {
    e2e::Scene1Game::SaveEveryAreaBuilt();
    e2e::Scene1Game::SaveAllStaffHired();
    engine::Prefs::Global().SetInt("Scene1/moneyCount", 100);
    game.Load();
    game.CloseSelfOpeningPanels();
    game.Step(25.0f);  // customers come in, wanting goods
  }
  e2e::Scene1Game game;
};

TEST_F(WorldLabelLayoutScene, NoTwoLabelsOrBubblesCoverEachOtherNorASideBarButtonWhereverThePlayerWalks) {
  PlayerController* player = game.player();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->groundBounded);
  const engine::Vec3 lo = player->groundMin, hi = player->groundMax;
  render::SceneWalker walker;
  render::FrameData frame;
  render::WorldLabelLayout layout;
  int views = 0, bubbles = 0, moved = 0, most = 0;
  for (int iz = 0; iz < 6; ++iz) {
    for (int ix = 0; ix < 4; ++ix) {
      const engine::Vec3 at{lo.x + (hi.x - lo.x) * (0.1f + 0.8f * static_cast<float>(ix) / 3),
                            player->transform()->Position().y,
                            lo.z + (hi.z - lo.z) * (0.1f + 0.8f * static_cast<float>(iz) / 5)};
      player->transform()->SetPosition(at);
      game.Step(0.5f);  // the camera follows
      walker.Collect(game.scene(), frame);
      ASSERT_TRUE(frame.hasCamera);
      for (const auto& [w, h] : kWindows) {
        const render::ReferenceMapping m = render::ReferenceMapping::ForWindow(w, h);
        render::Mat4 vp;
        const std::vector<render::WorldLabelBox>& boxes = LayOut(frame, layout, m, vp);
        const std::vector<PixelRect> bars = SideBarButtons(game.scene(), m);
        ++views;
        most = std::max(most, static_cast<int>(boxes.size()));
        std::ostringstream where;
        where << "player at (" << at.x << ", " << at.z << "), window " << w << " x " << h;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
          const render::WorldLabelBox& a = boxes[i];
          bubbles += a.bubble;
          moved += a.y != a.restY;
          for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(a.Overlaps(boxes[j]))
                << NameOf(frame, a) << " covers " << NameOf(frame, boxes[j]) << ", " << where.str();
          // Labels only: a bubble goes with its customer, who may walk under a bar.
          if (a.bubble) continue;
          for (const PixelRect& r : bars)
            EXPECT_FALSE(Covers(a, r)) << NameOf(frame, a) << " covers the side bar's " << r.name << ", "
                                       << where.str();
        }
      }
    }
  }
  EXPECT_EQ(views, 72);
  EXPECT_GT(most, 3) << "too few labels in sight to tell";
  EXPECT_GT(bubbles, 0) << "no wish bubble was ever in sight";
  EXPECT_GT(moved, 0) << "no label ever had to give way: the views test nothing";
}

// A theft, seen through the close shot of the thief that the camera flies to: the
// labels and bars over the counter he robs look far larger than in the shop's own view,
// and still none reaches under a side-bar button or its name.
TEST_F(WorldLabelLayoutScene, NoLabelOrBarCoversASideBarButtonInTheCloseShotOfATheft) {
  game.Step(35.0f);  // the cashiers serve, so the counters hold money to take
  ASSERT_TRUE(OpenPanelByName("theft"));
  ASSERT_TRUE(game.StepUntil([] { return PanelReadyForPicture("theft"); }, 60.0f));
  render::SceneWalker walker;
  render::FrameData frame;
  render::WorldLabelLayout layout;
  int labels = 0;
  float widest = 0;  // the widest label seen, as a share of the picture's width
  for (int shot = 0; shot < 8; ++shot, game.Step(0.25f)) {
    walker.Collect(game.scene(), frame);
    ASSERT_TRUE(frame.hasCamera);
    for (const auto& [w, h] : kWindows) {
      const render::ReferenceMapping m = render::ReferenceMapping::ForWindow(w, h);
      render::Mat4 vp;
      const std::vector<render::WorldLabelBox>& boxes = LayOut(frame, layout, m, vp);
      const std::vector<PixelRect> bars = SideBarButtons(game.scene(), m);
      ASSERT_FALSE(bars.empty()) << "the side bars are hidden: the shot tests nothing";
      for (const render::WorldLabelBox& a : boxes) {
        if (a.bubble) continue;
        ++labels;
        widest = std::max(widest, (a.MaxX() - a.MinX()) / static_cast<float>(w));
        for (const PixelRect& r : bars)
          EXPECT_FALSE(Covers(a, r)) << NameOf(frame, a) << " covers the side bar's " << r.name << " at " << shot
                                     << ", window " << w << " x " << h;
      }
    }
  }
  EXPECT_GT(labels, 0) << "no label in the shot";
  EXPECT_GT(widest, 0.3f) << "no label looks large in the shot: it tests nothing";
}

// Every text of the labels and bubbles that keep apart fits its rectangle in all
// thirteen languages, at 100 % and at 150 %, as the front end sizes it.
TEST_F(WorldLabelLayoutScene, EveryLabelTextFitsItsBoxInEveryLanguageAndTextSize) {
  render::TextRenderer text{false};
  if (!text.hasFonts()) GTEST_SKIP() << "Noto fonts are not installed";
  std::vector<const engine::Text*> texts;
  for (const auto& o : game.scene().objects()) {
    const auto* t = o->isDestroyed() ? nullptr : o->GetComponent<engine::Text>();
    if (!t || !o->GetComponent<engine::UIRect>()) continue;
    for (const engine::Transform* p = o->transform.parent(); p; p = p->parent()) {
      const auto* canvas = p->gameObject()->GetComponent<engine::Canvas>();
      if (!canvas) continue;
      if (canvas->worldSpace && canvas->keepApart) texts.push_back(t);
      break;
    }
  }
  ASSERT_GT(texts.size(), 10u);
  int checked = 0;
  for (const std::string& language : engine::Localization::Languages()) {
    engine::Localization::SetLanguage(language);
    text.SetLanguageHint(language);
    for (const float scale : {1.0f, 1.5f}) {
      for (const engine::Text* t : texts) {
        const std::string s = t->DisplayText();
        if (s.empty()) continue;
        const engine::UIRect* rect = t->gameObject()->GetComponent<engine::UIRect>();
        render::TextStyle style;
        style.bold = t->bold;
        style.outlineColor = t->outlineColor;
        style.wrapWidth = static_cast<int>(rect->size.x);
        auto measure = [&](int px, int& w, int& h) {
          render::TextStyle st = style;
          st.pixelSize = px;
          std::vector<std::uint8_t> rgba;
          return text.Rasterize(s, st, rgba, w, h);
        };
        const int px = render::FittedPixelSize(static_cast<int>(t->fontSize), scale, style.wrapWidth,
                                               static_cast<int>(rect->size.y), measure);
        int w = 0, h = 0;
        if (!measure(px, w, h)) continue;
        ++checked;
        EXPECT_TRUE(w <= rect->size.x && h <= rect->size.y)
            << language << " at " << scale * 100 << " %: \"" << s << "\" of " << t->gameObject()->name << " is " << w
            << " x " << h << " in " << rect->size.x << " x " << rect->size.y;
      }
    }
  }
  engine::Localization::SetLanguage("English");
  EXPECT_GT(checked, 100);
}

// Boxes 100 wide and 40 high (20 each way), all at x 0, kept 4 apart (and half a pixel
// more); the earlier keep their places.
TEST(SpreadApart, EachBoxMovesTheLeastWayClearOfThoseBeforeIt) {
  auto box = [](float y) {
    render::WorldLabelBox b;
    b.x = 0, b.y = y, b.restY = y;
    b.left = b.right = 50, b.down = b.up = 20;
    return b;
  };
  struct Case {
    std::vector<float> ys, limits, drawn;
    const char* what;
  };
  const Case cases[] = {
      {{100, 300}, {1000, 1000}, {100, 300}, "apart already: where they stand"},
      {{100, 110}, {1000, 1000}, {100, 144.5f}, "the second a little above: up over the first"},
      {{100, 90}, {1000, 1000}, {100, 55.5f}, "the second a little below: down under it"},
      {{100, 110, 120}, {1000, 1000, 1000}, {100, 144.5f, 55.5f}, "three in a heap: one above, one below"},
      {{100, 110}, {130, 130}, {100, 55.5f}, "no room up under the top: down instead"},
      {{20, 30}, {50, 50}, {20, 30}, "no room either way: stays"},
  };
  for (const Case& c : cases) {
    std::vector<render::WorldLabelBox> boxes;
    for (float y : c.ys) boxes.push_back(box(y));
    render::SpreadApart(boxes, c.limits, 4);
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_FLOAT_EQ(boxes[i].y, c.drawn[i]) << c.what << ", box " << i;
  }
  // Side by side boxes never move.
  std::vector<render::WorldLabelBox> side{box(100), box(100)};
  side[1].x = 120;
  render::SpreadApart(side, {1000, 1000}, 4);
  EXPECT_FLOAT_EQ(side[1].y, 100);
}

}  // namespace
#endif
