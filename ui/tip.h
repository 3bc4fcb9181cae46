// Tip: short floating messages (not enough money, not unlocked, wait, ...). Each
// text floats up from the tip object and is destroyed; several may float at once.
// Used by the staff panel, sign-in, blind box, quests and the ad scheduler.
#pragma once

#include <string>

#include "core/singleton.h"
#include "engine/scene.h"

class Tip : public Singleton<Tip> {
 public:
  engine::Prefab tipTemplate;  // one floating message (a UI text); a plain text when unset

  // Floats `tipStr` from local (0, 50) up to y = 200 in 1 s of unscaled time.
  void ShowTip(const std::string& tipStr);

  // Each shows the translation of its term key.
  static void ShowMoneyTip();       // "StrTipMoney"
  static void ShowUnlockTip();      // "StrTipUnlock"
  static void ShowWaitTip();        // "StrTipWait"
  static void ShowSignedInTip();    // "StrTipSignedIn"
  static void ShowADTip();          // "StrTipAD"
  static void ShowQuestsTip();      // "StrTipQuests"
  static void ShowComingSoonTip();  // "StrTipComingSoon"
};
