// Dropping shape instances the camera cannot see.
#if defined(FTS_HAVE_RENDER)
#include "render/culling.h"

#include <gtest/gtest.h>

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
  const render::Mat4 vp = render::Mat4::Perspective(40, 0.5625f, 0.3f, 500) *
                          render::Mat4::ViewFromCamera({0, 0, 0}, engine::Quat::Identity());
  std::vector<render::ShapeInstance> list = {
      At({0, 0, 10}, 1, 1),      // straight ahead
      At({0, 0, -10}, 1, 2),     // behind
      At({100, 0, 10}, 1, 3),    // far to the side
      At({6, 0, 10}, 8, 4),      // outside, but big enough to reach in
      At({0, 0, 600}, 1, 5),     // beyond the far plane
      At({-1, 1, 20}, 0.5f, 6),  // ahead, a little off-centre
  };
  EXPECT_EQ(render::CullInstances(list, vp), 3u);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].color[0], 1);
  EXPECT_EQ(list[1].color[0], 4);
  EXPECT_EQ(list[2].color[0], 6);
}

TEST(Culling, FollowsTheCameraPose) {
  // Looking back along -z, the shape behind the origin is the one in view.
  const render::Mat4 vp = render::Mat4::Perspective(40, 1, 0.3f, 500) *
                          render::Mat4::ViewFromCamera({0, 0, 0}, engine::Quat::Euler(0, 180, 0));
  std::vector<render::ShapeInstance> list = {At({0, 0, 10}, 1, 1), At({0, 0, -10}, 1, 2)};
  render::CullInstances(list, vp);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].color[0], 2);
}

}  // namespace
#endif
