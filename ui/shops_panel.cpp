/*
 * Runs the chain of shops, which open strictly in list order. One saved number says how many are
 * open, so it is also the index of the next one to buy. The button, the rows and the click
 * handlers all work from that count, the current scene and the quest line. Going to a shop and
 * buying one both end in Travel, which records the target and loads the loading scene.
 */
#include "ui/shops_panel.h"

#include <cstdint>

#include "areas/area.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/loading.h"
#include "core/main_manager.h"
#include "core/scene_data.h"
#include "engine/prefs.h"
#include "progression/main_quests.h"
#include "ui/tip.h"

namespace {

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

int ShopsPanel::OpenShopCount() {
  // Asked every frame by the shops button: read again only after the store changed.
  static std::uint64_t readAt = 0;
  static int count = 1;
  const std::uint64_t now = engine::Prefs::ChangeCount();
  // The zero test forces a read on the first call, when the store may not have changed yet and
  // both counters would be equal.
  if (readAt != now || readAt == 0) {
    const engine::Prefs& prefs = engine::Prefs::Global();
    // A stored 0 or negative number still gives 1, so the first shop is always open.
    count = prefs.HasKey(kOpenShopsKey) ? std::max(1, prefs.GetInt(kOpenShopsKey)) : 1;
    readAt = engine::Prefs::ChangeCount();  // Global() may have made the store just now
  }
  return count;
}

int ShopsPanel::BuiltCount(const Shop& shop) {
  const engine::Prefs& prefs = engine::Prefs::Global();
  int built = 0;
  for (const std::string& key : shop.areaKeys) {
    // Reads the saved areas rather than live objects, so shops other than the loaded one can be
    // counted too. An entry that gives no data adds nothing.
    const auto data = AreaData::FromJson(prefs.GetString(shop.sceneId + "/" + key));
    built += data && data->areaState == AreaState::Build;
  }
  return built;
}

bool ShopsPanel::IsQuestLineDone() {
  const MainQuests* quests = MainQuests::InstanceIfExists();
  // Without quests, or with an empty list, the line counts as unfinished; otherwise the loop below
  // would let an empty list pass as done.
  if (!quests || quests->questAcquireStateList.empty()) return false;
  for (const bool claimed : quests->questAcquireStateList)
    if (!claimed) return false;
  return true;
}

int ShopsPanel::CurrentIndex() const {
  for (std::size_t i = 0; i < shops.size(); ++i)
    if (shops[i].sceneId == SceneData::GetSceneID()) return static_cast<int>(i);
  // A scene that is not in the list is treated as the first shop.
  return 0;
}

const ShopsPanel::Shop* ShopsPanel::Offered() const {
  const int open = OpenShopCount();
  // With 3 shops and 2 open, the offer appears only in shop 1, and the shop returned is index 2.
  // With all 3 open there is nothing left to offer.
  if (static_cast<std::size_t>(open) >= shops.size() || CurrentIndex() != open - 1 || !IsQuestLineDone())
    return nullptr;
  return &shops[static_cast<std::size_t>(open)];
}

void ShopsPanel::Start() {
  UpdateButton();
  SetShown(shopsPanel, false);
  SetShown(panelBG, false);
}

void ShopsPanel::Update() { UpdateButton(); }

void ShopsPanel::UpdateButton() {
  // The next shop is offered in the last open shop once its quest line is done.
  const bool offer = Offered() != nullptr;
  SetShown(shopsBtn, OpenShopCount() > 1 || offer);
  SetShown(tipImg, offer);
}

void ShopsPanel::UpdateRows() {
  const int open = OpenShopCount();
  const int here = CurrentIndex();
  for (std::size_t i = 0; i < shops.size(); ++i) {
    Shop& s = shops[i];
    const int index = static_cast<int>(i);
    const bool isOpen = index < open;
    // With 2 open and the player in shop 1, row 2 gets the open button and later rows read as
    // locked. Seen from shop 0, row 2 is locked as well.
    const bool isNext = index == open && here == open - 1;
    if (s.builtText) s.builtText->text = std::to_string(BuiltCount(s)) + " / " + std::to_string(s.areaKeys.size());
    SetShown(s.hereText, index == here);
    SetShown(s.goBtn, isOpen && index != here);
    SetShown(s.openBtn, !isOpen && isNext);
    SetShown(s.lockedText, !isOpen && !isNext);
    if (s.openPriceText) s.openPriceText->text = CommonUnit::IntegerFormat(s.openPrice);
    // The button is shown before the quests are done but cannot be pressed until then.
    if (s.openBtn)
      if (auto* b = s.openBtn->GetComponent<engine::Button>()) b->interactable = IsQuestLineDone();
  }
}

void ShopsPanel::ShopsBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Main) return;
  AudioManager::PlayClickSound();
  MainManager::curUIPanel = UIPanel::Shops;
  UpdateRows();
  SetShown(panelBG, true);
  SetShown(shopsPanel, true);
  CommonUnit::PauseGame();
  if (shopsPanel) {
    shopsPanel->transform.SetLocalScale(engine::Vec3{});
    scene()->tweens.Scale(&shopsPanel->transform, Common::UIScale_S, 0.1f).SetUpdate(true);
  }
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
}

void ShopsPanel::CloseBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Shops) return;
  AudioManager::PlayClickSound();
  HideShopsPanel();
}

void ShopsPanel::HideShopsPanel() {
  MainManager::curUIPanel = UIPanel::Main;
  SetShown(panelBG, false);
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
  if (!shopsPanel) {
    CommonUnit::ContinueGame();
    return;
  }
  engine::GameObject* panel = shopsPanel;
  // The pause lasts until the panel has shrunk, so the tween must run while the game stands still.
  scene()->tweens.Scale(&panel->transform, 0.0f, 0.1f).SetUpdate(true).OnComplete([panel] {
    panel->SetActive(false);
    CommonUnit::ContinueGame();
  });
}

void ShopsPanel::GoBtnOnclick(int index) {
  if (MainManager::curUIPanel != UIPanel::Shops) return;
  if (index < 0 || static_cast<std::size_t>(index) >= shops.size() || index >= OpenShopCount()) return;
  if (index == CurrentIndex()) return;
  AudioManager::PlayClickSound();
  Travel(shops[static_cast<std::size_t>(index)].sceneId);
}

void ShopsPanel::OpenBtnOnclick(int index) {
  if (MainManager::curUIPanel != UIPanel::Shops) return;
  // Repeats the conditions under which the row shows its button, so a call with any other index
  // spends nothing.
  if (index != OpenShopCount() || static_cast<std::size_t>(index) >= shops.size() || CurrentIndex() != index - 1)
    return;
  AudioManager::PlayClickSound();
  if (!IsQuestLineDone()) {
    AudioManager::PlayWarmingSound();
    Tip::ShowQuestsTip();
    return;
  }
  const Shop& next = shops[static_cast<std::size_t>(index)];
  AssetManager* wallet = AssetManager::Instance();
  // A missing wallet is handled like too little money; having exactly the price is enough.
  if (!wallet || wallet->moneyCount < next.openPrice) {
    AudioManager::PlayWarmingSound();
    Tip::ShowMoneyTip();
    return;
  }
  wallet->UpdateAndSaveMoneyData(-next.openPrice);
  // Opening index 2 stores 3, which makes index 3 the next to buy.
  engine::Prefs::Global().SetInt(kOpenShopsKey, index + 1);
  AudioManager::PlayUnlockSound();
  Travel(next.sceneId);
}

void ShopsPanel::Travel(const std::string& sceneId) {
  engine::Prefs::Global().SetString(Loading::kCurShopKey, sceneId);
  Loading::requestedShop = sceneId;
  MainManager::curUIPanel = UIPanel::Main;
  // The panel is not shrunk on this path, so the state and the pause are undone here instead of in
  // HideShopsPanel.
  CommonUnit::ContinueGame();
  scene()->LoadSceneAsync(loadingSceneName);
}
