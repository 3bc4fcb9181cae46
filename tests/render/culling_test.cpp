// Dropping shape instances the camera cannot see.
#if defined(FTS_HAVE_RENDER)
#include "render/culling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

render::ShapeInstance At(engine::Vec3 p, float size, float tag) {
  const render::Mat4 m = render::Mat4::TRS(p, engine::Quat::Euler(0, 30, 0), {size, size, size});
  render::ShapeInstance s{};
  std::copy(m.m, m.m + 16, s.model);
  s.color[0] = tag;
  return s;
}

TEST(Culling, KeepsWhatTheCameraSeesInOrder) {
  // A camera at the origin looking along +z (engine space).
  render::CullView view;
  view.viewProjection = render::Mat4::Perspective(40, 0.5625f, 0.3f, 500) *
                        render::Mat4::ViewFromCamera({0, 0, 0}, engine::Quat::Identity());
  std::vector<render::ShapeInstance> list = {
      At({0, 0, 10}, 1, 1),      // straight ahead
      At({0, 0, -10}, 1, 2),     // behind
      At({100, 0, 10}, 1, 3),    // far to the side
      At({6, 0, 10}, 8, 4),      // outside, but big enough to reach in
      At({0, 0, 600}, 1, 5),     // beyond the far plane
      At({-1, 1, 20}, 0.5f, 6),  // ahead, a little off-centre
  };
  std::size_t detailed = 0;
  EXPECT_EQ(render::CullInstances(list, view, &detailed), 3u);
  EXPECT_EQ(detailed, 3u);  // no level of detail asked for
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].color[0], 1);
  EXPECT_EQ(list[1].color[0], 4);
  EXPECT_EQ(list[2].color[0], 6);
}

TEST(Culling, FollowsTheCameraPose) {
  // Looking back along -z, the shape behind the origin is the one in view.
  render::CullView view;
  view.viewProjection = render::Mat4::Perspective(40, 1, 0.3f, 500) *
                        render::Mat4::ViewFromCamera({0, 0, 0}, engine::Quat::Euler(0, 180, 0));
  std::vector<render::ShapeInstance> list = {At({0, 0, 10}, 1, 1), At({0, 0, -10}, 1, 2)};
  render::CullInstances(list, view, nullptr);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].color[0], 2);
}

TEST(Culling, SmallShapesOnScreenTakeTheLowDetailMesh) {
  render::CullView view;
  view.viewProjection = render::Mat4::Perspective(40, 0.5625f, 0.3f, 500) *
                        render::Mat4::ViewFromCamera({0, 0, 0}, engine::Quat::Identity());
  view.pixelsAtUnitDepth = 960 * 0.5f / std::tan(20 * engine::kDeg2Rad);  // about 1319
  view.detailPixels = 12;
  // Radius on screen: 0.866 * size * 1319 / depth pixels.
  std::vector<render::ShapeInstance> list = {
      At({0, 0, 10}, 0.05f, 1),  // ~6 px: low
      At({0, 0, 10}, 1, 2),      // ~114 px: full
      At({0, 0, 80}, 0.5f, 3),   // ~7 px: low
      At({0, 0, 20}, 0.3f, 4),   // ~17 px: full
  };
  std::size_t detailed = 0;
  EXPECT_EQ(render::CullInstances(list, view, &detailed), 0u);
  ASSERT_EQ(detailed, 2u);
  std::vector<float> front = {list[0].color[0], list[1].color[0]};
  std::sort(front.begin(), front.end());
  EXPECT_EQ(front, (std::vector<float>{2, 4}));
}

}  // namespace
#endif
