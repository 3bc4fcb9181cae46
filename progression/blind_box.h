// BlindBox: the money gamble in the world. Stepping on its pad opens a close-up of
// three boxes; a draw costs 100, a running light picks a box and its band pays
// 10-30, 60-110 or 140-180. A rewarded ad draws again for free.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/singleton.h"
#include "engine/animator.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/visuals.h"

class BlindBox : public Singleton<BlindBox> {
 public:
  static constexpr std::int32_t kDrawPrice = 100;
  static constexpr float kStepTime = 0.075f;  // one step of the running light and the blink

  // The outline of boxes 0..2: each renderer's colour is the box's outline colour.
  std::array<engine::MeshRenderer*, 3> blindBoxMats{};
  std::array<engine::Animator*, 3> blineBoxAnis{};  // triggers "Idle" and "Open"
  engine::GameObject* worldUICamera = nullptr;
  engine::GameObject* blindCVC = nullptr;
  engine::GameObject* blindPanel = nullptr;
  engine::GameObject* blindWindow = nullptr;
  engine::GameObject* resultWindow = nullptr;
  engine::Color defaultColor{0, 0, 0, 1};
  engine::Color selectColor{1, 1, 0, 1};
  int selectNum = 0;
  std::int32_t rewardCount = 0;
  engine::Text* rewardText = nullptr;

  // The prize band (both ends inclusive) of an opened box.
  static std::pair<int, int> PrizeBand(int boxNum);

  void Awake() override;
  void Start() override;

  void ShowBlindWindow();
  void DrawBtnOnclick();
  void BlindCloseBtnOnclick();
  void RedrawBtnOnclick();
  void ResultCloseBtnOnclick();
  void Redraw();  // reward of the rewarded ad Redraw
  void Draw();
  void ShowResultWindow();
  void Cover();
  // From a draw's first step until its prize shows: paid for, nothing to close.
  bool isDrawing() const { return drawing_; }

 private:
  void SetOutline(int boxNum, const engine::Color& color);
  void Close(bool pay);
  // Grows or shrinks the panel; a new scale replaces a change still under way.
  void ScalePanel(float to, std::function<void()> done = {});
  engine::TweenHandle openDelay_;   // the wait before the panel grows on opening
  engine::TweenHandle panelTween_;  // the panel's running change of scale
  bool drawing_ = false;
};
