/*
 * Loads an area's record on waking and carries it from Hide through Wait to Build. Stepping on the
 * pad starts a delayed chain of payments: BuildAreaEnter fixes the step, and PushMoney schedules
 * itself again until the debt is gone, the wallet runs short or BuildAreaExit stops it. The debt
 * in areaData.needMoney is shared by the payments, the label and the record, which is saved when
 * the player leaves or the area is built. Build calls Ini once the area has grown.
 */
#include "areas/area.h"

#include <algorithm>
#include <string>
#include <vector>

#include "areas/build_area.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

void ShowPayEffect(bool show) {
  PlayerController* player = PlayerController::Instance;
  if (!player) return;
  if (show)
    player->ShowPushMoneyEffect();
  else
    player->HidePushMoneyEffect();
}

}  // namespace

std::string Area::SaveKey() const { return std::string(ToString(areaType)) + std::to_string(areaNum); }

engine::Transform* Area::questsPoint() const { return buildArea ? buildArea->transform() : transform(); }

// The recycle can has no saved record, so it skips the loading. Ini is not called here.
void Area::Wake() {
  if (areaType == AreaType::RecycleCan) return;
  ReadAreaData();
  if (buildArea) buildArea->area = this;
}

void Area::ReadAreaData() {
  const std::string key = SaveKey();
  if (SceneData::HashKey(key)) {
    std::vector<std::string> mended;
    if (auto saved = AreaData::FromJson(SceneData::GetString(key), buildPrice, &mended)) {
      areaData = *saved;
      // Owing less than nothing means paid: the next payment step builds the area. No
      // area ever owes more than its price.
      areaData.needMoney = std::max(areaData.needMoney, 0);
      // With a price of 100, a saved debt of 250 becomes 100. A price of 0 sets no cap.
      if (buildPrice > 0 && areaData.needMoney > buildPrice) {
        areaData.needMoney = buildPrice;
        mended.emplace_back("needMoney");
      }
      if (!mended.empty()) {
        std::string names;
        // needMoney can be listed twice, by the parser and by the cap above, so a name is written
        // just at its first place.
        for (std::size_t i = 0; i < mended.size(); ++i)
          if (std::find(mended.begin(), mended.begin() + static_cast<std::ptrdiff_t>(i), mended[i]) ==
              mended.begin() + static_cast<std::ptrdiff_t>(i))
            names += (names.empty() ? "" : ", ") + mended[i];
        engine::Log::Write("Area record " + SceneData::FullKey(key) + " had unreadable " + names +
                           "; kept the rest and mended them (now " + areaData.ToJson() + ")");
        // Saved at once, so the next load finds a sound record and does not log the same mending
        // again.
        SaveAreaData();
      }
      return;
    }
    // A damaged record must not block the game: the area starts over from its price.
    engine::Log::Write("Area record " + SceneData::FullKey(key) + " is unreadable; the area starts fresh");
  }
  // Reached with no record or an unreadable one. Nothing is written here.
  areaData = AreaData{};
  areaData.areaState = AreaState::Hide;
  areaData.needMoney = buildPrice;
}

void Area::SaveAreaData() { SceneData::SetString(SaveKey(), areaData.ToJson()); }

void Area::Unlock() {
  // A repeated call must not put a waiting or built area back to Wait.
  if (areaData.areaState != AreaState::Hide) return;
  areaData.areaState = AreaState::Wait;
  SaveAreaData();
  Ini();
}

void Area::Build() {
  AssetManager::Instance()->SavePushMoney();
  areaData.areaState = AreaState::Build;
  SaveAreaData();

  // The pad is just switched off here; ShowBuildState is what destroys it.
  if (buildArea) buildArea->gameObject()->SetActive(false);
  engine::GameObject* shown = AreaObject();
  shown->SetActive(true);
  shown->transform.SetLocalScale(engine::Vec3{0, 0, 0});
  // New contacts are ignored while the area grows, so the player cannot use it half built.
  if (PlayerController* player = PlayerController::Instance) player->SwitchCollider(false);

  // Ini waits for the end of the growth, and the path graph is scanned after it, when the area
  // stands at full size.
  scene()->tweens.Scale(&shown->transform, 1.0f, kBuildGrowDur).OnComplete([this] {
    if (PlayerController* player = PlayerController::Instance) player->SwitchCollider(true);
    Ini();
    if (MainManager* main = MainManager::Instance()) main->ScanPathGraph();
  });

  AudioManager::PlayUnlockSound();
  if (onAnyBuilt) onAnyBuilt();
}

void Area::BuildAreaEnter() {
  AssetManager* wallet = AssetManager::Instance();
  // Owing 103 gives steps of 20: five full ones, then the last 3. Owing 9 gives 9 / 5 = 1, so the
  // step is 1, which also keeps it from being 0 for tiny debts.
  const std::int32_t fifth = areaData.needMoney / 5;
  wallet->perPushCount = fifth >= 2 ? fifth : 1;
  // The handle holds either the entry delay or the next payment, so one Kill stops both and
  // stepping on again cannot start a second chain.
  buildAreaTween.Kill();
  buildAreaTween = CommonUnit::Delay(this, CommonUnit::areaEnterDelayTime, [this] {
    AssetManager::Instance()->StartPushMoney();
    ShowPayEffect(true);
    PushMoney();
  });
}

void Area::PushMoney() {
  AssetManager* wallet = AssetManager::Instance();
  const std::int32_t step = wallet->perPushCount;
  if (wallet->showMoneyCount >= step) {
    AudioManager::PlayPushMoneySound();
    // The last step pays just the rest: owing 3 with a step of 20 takes 3.
    const std::int32_t pay = std::min(areaData.needMoney, step);
    areaData.needMoney -= pay;
    wallet->PushMoney(pay);
    if (buildArea) buildArea->UpdateNeedMoneyText(areaData.needMoney);
    if (areaData.needMoney <= 0) {
      Build();
      ShowPayEffect(false);
    } else {
      buildAreaTween = CommonUnit::Delay(this, kPushStepDelay, [this] { PushMoney(); });
    }
    return;
  }
  // Less than one step left in the wallet: pay what it shows, then stop.
  const std::int32_t pay = std::min(areaData.needMoney, std::max(wallet->showMoneyCount, 0));
  areaData.needMoney -= pay;
  wallet->PushMoney(pay);
  if (buildArea) buildArea->UpdateNeedMoneyText(areaData.needMoney);
  // The wallet's rest may still cover the debt: with 15 shown, a step of 20 and 3 owed, the area
  // is built here. A debt of 0 builds even with an empty wallet.
  if (areaData.needMoney <= 0) Build();
  ShowPayEffect(false);
  AudioManager::PlayPushMoneySound();
}

void Area::BuildAreaExit() {
  buildAreaTween.Kill();
  SaveAreaData();
  AssetManager::Instance()->SavePushMoney();
  ShowPayEffect(false);
}

void Area::ShowWaitState() {
  if (buildArea) {
    buildArea->gameObject()->SetActive(true);
    buildArea->UpdateNeedMoneyText(areaData.needMoney);
  }
  AreaObject()->SetActive(false);
}

void Area::ShowHideState() {
  if (buildArea) buildArea->gameObject()->SetActive(false);
  AreaObject()->SetActive(false);
}

void Area::ShowBuildState() {
  RemoveBuildPad();
  AreaObject()->SetActive(true);
}

void Area::RemoveBuildPad() {
  if (!buildArea) return;
  scene()->Destroy(buildArea->gameObject());
  buildArea = nullptr;
}

// Empty entries are skipped, and a call added during the run waits for the next one.
void Area::RunOnBuiltList() {
  // Copy: a call may change the list.
  const auto calls = onBuiltList;
  for (const auto& call : calls)
    if (call) call();
}
