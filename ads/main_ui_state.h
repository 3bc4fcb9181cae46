// MainUIState: keeps the rewarded-ad buttons of the heads-up panels (blind box redraw,
// offline bonus, event trigger, money man) and the sign-in and task panels' ad
// buttons in step with whether a rewarded request would be granted now (an ad is
// loaded, or none is needed). Told by AdsManager.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

class MainUIState : public engine::Component {
 public:
  static inline MainUIState* Instance = nullptr;  // set on wake, cleared on destroy

  engine::Button* redrawBtn = nullptr;
  engine::Button* offlineBonusBtn = nullptr;
  engine::Button* triggerBtn = nullptr;
  engine::Button* moneyManBtn = nullptr;
  engine::GameObject* redrawWaitImg = nullptr;
  engine::GameObject* offlineWaitImg = nullptr;
  engine::GameObject* triggerWaitImg = nullptr;
  engine::GameObject* moneyManWaitImg = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateState();
  void OnADLoaded();
  void OnADLoading();

 private:
  void SetReady(bool ready);
};
