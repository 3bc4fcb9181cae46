#include "app/panel_control.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "ads/ads_manager.h"
#include "app/ad_overlay_view.h"
#include "areas/area.h"
#include "characters/item.h"
#include "characters/player_controller.h"
#include "core/common.h"
#include "core/main_manager.h"
#include "engine/ads_sdk.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "progression/blind_box.h"
#include "progression/main_quest_gird.h"
#include "progression/main_quests.h"
#include "progression/money_man.h"
#include "progression/random_event.h"
#include "progression/sign_in.h"
#include "progression/task.h"
#include "staff/staff_manager.h"
#include "staff/thief_arrow.h"
#include "store/character_manager.h"
#include "ui/controls_section.h"
#include "ui/help.h"
#include "ui/setting.h"
#include "ui/shops_panel.h"
#include "ui/tip.h"

namespace {

// The panels named as they are, without a kind after them.
constexpr std::string_view kPlainPanelNames[] = {
    "settings",  "staff",    "upgrade",  "quests",        "tasks",          "signin",         "help",
    "languages", "event",    "blindbox", "blindbox-draw", "blindbox-prize", "moneyman",       "tip",
    "ad",        "quest-go", "theft",    "shops",         "none",           "settings-focus", "controls"};

// "stack:GOOD": the player holding a stack of that good.
constexpr std::string_view kStackPrefix = "stack:";

std::optional<ItemType> GoodAfter(std::string_view name) {
  if (!name.starts_with(kStackPrefix)) return std::nullopt;
  name.remove_prefix(kStackPrefix.size());
  return ItemTypeFromString(name);
}

// The player picks up a stack of `type`, as from a pile: each good flies to its place in
// the hands.
bool GiveStack(ItemType type) {
  PlayerController* player = PlayerController::Instance;
  Common* common = Common::Instance();
  if (!player || !common) return false;
  const engine::Prefab& prefab = common->ItemTemplate(type);
  if (!prefab) return false;
  const int count = std::min<int>(8, static_cast<int>(player->maxItemCount));
  for (int i = 0; i < count && !player->HandFull(); ++i) {
    engine::GameObject* good = player->scene()->Instantiate(prefab);
    good->transform.SetPosition(player->transform()->Position() + engine::Vec3{0, 0.5f, 0.6f});
    player->AddToHand(good->GetComponent<Item>());
  }
  player->UpdateCarryState();
  // A close look at the figure and its stack, from in front.
  engine::GameObject* shot = player->scene()->CreateObject("StackCVC");
  const engine::Vec3 look{-2.4f, -2.6f, -3.6f};
  shot->transform.SetPosition(player->transform()->Position() + engine::Vec3{0, 1.1f, 0} - look);
  shot->transform.SetRotation(engine::Quat::LookRotation(look));
  shot->AddComponent<engine::VirtualCamera>()->priority = 40;
  return true;
}

// "look:SPOT": a close look at one spot of the shop (a rack, a field, a machine), by
// the name of its area (MilkRack0, CowField0), or at the staff circles shown on the map
// with their pins (StaffCircles).
constexpr std::string_view kLookPrefix = "look:";
constexpr std::string_view kStaffCircles = "StaffCircles";

std::optional<std::string_view> AreaAfter(std::string_view name) {
  if (!name.starts_with(kLookPrefix) || name.size() == kLookPrefix.size()) return std::nullopt;
  name.remove_prefix(kLookPrefix.size());
  return name;
}

// Where the spot named `name` stands: the area's place, or the middle of the staff
// circles shown; nothing when the shop has no such spot on its map.
std::optional<engine::Vec3> SpotNamed(std::string_view name) {
  if (name == kStaffCircles) {
    const StaffManager* staff = StaffManager::InstanceIfExists();
    if (!staff) return std::nullopt;
    engine::Vec3 sum;
    int shown = 0;
    for (const engine::GameObject* circle : {staff->hireCircle, staff->upgradeCircle})
      if (circle && circle->activeInHierarchy()) sum += circle->transform.Position(), ++shown;
    if (shown == 0) return std::nullopt;
    return sum * (1.0f / static_cast<float>(shown));
  }
  const MainManager* main = MainManager::Instance();
  if (!main) return std::nullopt;
  for (const auto& o : main->scene()->objects())
    if (!o->isDestroyed() && o->name == name && o->GetComponent<Area>()) return o->transform.Position();
  return std::nullopt;
}

// The camera of a close look at the spot named `name`, from the side the shop's own
// camera sees it, about half as far; false when the shop has no such spot.
bool LookAtArea(std::string_view name) {
  const MainManager* main = MainManager::Instance();
  if (!main) return false;
  const std::optional<engine::Vec3> spot = SpotNamed(name);
  if (!spot) return false;
  // From above the street side, as the shop's camera and the thief's shot look.
  const engine::Vec3 offset{5.0f, 11.0f, -7.5f};
  engine::GameObject* shot = main->scene()->CreateObject("LookCVC");
  shot->transform.SetPosition(*spot + offset);
  shot->transform.SetRotation(engine::Quat::LookRotation(-offset));
  shot->AddComponent<engine::VirtualCamera>()->priority = 40;
  return true;
}

// A thief has taken the counter's money and runs, the arrow on it, and the camera's
// shot of the theft has arrived on it.
bool ThiefOnTheRun() {
  const ThiefArrow* arrow = ThiefArrow::InstanceIfExists();
  const CharacterManager* characters = CharacterManager::InstanceIfExists();
  const MainManager* main = MainManager::Instance();
  if (!arrow || !arrow->thiefTrans || !characters || !characters->thiefCVC || !main || !main->mainBrain) return false;
  const engine::VirtualCamera* live = main->mainBrain->liveCamera();
  return live && live->gameObject() == characters->thiefCVC && !main->mainBrain->isBlending();
}

// The six events the game offers (the lost wallet never is), by their picture names.
struct EventKindName {
  std::string_view name;
  RandomEventType type;
};
constexpr EventKindName kEventKinds[] = {{"spinach", RandomEventType::Spinach}, {"shopping", RandomEventType::Shopping},
                                         {"fitness", RandomEventType::Fitness}, {"jet", RandomEventType::Jet},
                                         {"patrol", RandomEventType::Patrol},   {"music", RandomEventType::Music}};

constexpr std::string_view kEventPrefix = "event:";
constexpr std::string_view kActiveEventPrefix = "event-active:";

std::optional<RandomEventType> EventKindAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  for (const EventKindName& k : kEventKinds)
    if (k.name == name) return k.type;
  return std::nullopt;
}

// Offers one event as its button would: out of the pool of kinds still to come, its panel open.
bool ShowEvent(RandomEventType kind) {
  RandomEvent* events = RandomEvent::InstanceIfExists();
  if (!events) return false;
  std::erase(events->randomEventTypeList, kind);
  events->ShowEventPanel(kind);
  return true;
}

// The blind box's draw is under way and one box is lit, with the camera on the boxes.
bool BlindBoxLit() {
  const BlindBox* box = BlindBox::InstanceIfExists();
  const MainManager* main = MainManager::Instance();
  if (!box || !main || (main->mainBrain && main->mainBrain->isBlending())) return false;
  return std::any_of(box->blindBoxMats.begin(), box->blindBoxMats.end(),
                     [box](const engine::MeshRenderer* r) { return r && r->color == box->selectColor; });
}

// The quest camera has arrived at the target of a quest's Go.
bool QuestTargetShown() {
  const MainQuests* quests = MainQuests::InstanceIfExists();
  const MainManager* main = MainManager::Instance();
  if (!quests || !main || !main->mainBrain || !quests->questsCVC) return false;
  const engine::VirtualCamera* live = main->mainBrain->liveCamera();
  return live && live->gameObject() == quests->questsCVC && !main->mainBrain->isBlending();
}

}  // namespace

bool IsPanelName(const std::string& name) {
  return std::find(std::begin(kPlainPanelNames), std::end(kPlainPanelNames), name) != std::end(kPlainPanelNames) ||
         EventKindAfter(name, kEventPrefix) || EventKindAfter(name, kActiveEventPrefix) || GoodAfter(name) ||
         AreaAfter(name);
}

std::string EventKindNames() {
  std::string names;
  for (const EventKindName& k : kEventKinds) names += (names.empty() ? "" : ", ") + std::string(k.name);
  return names;
}

// The keyboard's focus ring on the music switch: one Tab at a time until it gets there.
bool FocusOnFirstSwitch() {
  MainManager* main = MainManager::Instance();
  if (!main) return false;
  engine::UIFocus& focus = main->scene()->ui.focus;
  const engine::Button* b = focus.current();
  // Held there a few frames, so the ring has followed the panel's growth to its size.
  static int framesOnSwitch = 0;
  if (focus.shown() && b && b->gameObject()->name == "Switch") return ++framesOnSwitch > 20;
  framesOnSwitch = 0;
  focus.Next();
  return false;
}

bool PanelReadyForPicture(const std::string& name) {
  if (name == "blindbox-draw") return BlindBoxLit();
  if (name == "settings-focus") return FocusOnFirstSwitch();
  if (name == "quest-go") return QuestTargetShown();
  if (name == "theft") return ThiefOnTheRun();
  return true;
}

bool PanelClosingRefused() {
  if (AdsManager::Instance && AdsManager::Instance->isRewardADShowing) return true;
  if (engine::AdsSdk::Overlay().isShowing) return true;
  const BlindBox* box = BlindBox::InstanceIfExists();
  return MainManager::curUIPanel == UIPanel::BlindBox && box && box->isDrawing();
}

bool CloseOpenPanel() {
  if (PanelClosingRefused()) return false;
  switch (MainManager::curUIPanel) {
    case UIPanel::Staff:
      if (auto* s = StaffManager::InstanceIfExists()) s->CloseBtnOnclick();
      return true;
    case UIPanel::Setting:
      if (Setting::Instance) Setting::Instance->SettingCloseBtnOnclick();
      return true;
    case UIPanel::SignIn:
      if (auto* s = SignIn::InstanceIfExists()) s->SignInCloseBtnOnclick();
      return true;
    case UIPanel::Task:
      if (Task::instance) Task::instance->TaskCloseBtnOnclick();
      return true;
    case UIPanel::Event:
      if (auto* e = RandomEvent::InstanceIfExists()) e->CloseBtnOnclick();
      return true;
    case UIPanel::BlindBox:
      if (auto* b = BlindBox::InstanceIfExists()) {
        // The result window pays its prize on closing; the offer window just closes.
        if (b->resultWindow && b->resultWindow->activeSelf())
          b->ResultCloseBtnOnclick();
        else
          b->BlindCloseBtnOnclick();
      }
      return true;
    case UIPanel::MoneyMan:
      if (auto* m = MoneyMan::InstanceIfExists()) m->CloseBtnOnclick();
      return true;
    case UIPanel::Help:
      if (auto* h = Help::InstanceIfExists()) h->CloseBtnOnclick();
      return true;
    case UIPanel::MainQuests:
      if (auto* q = MainQuests::InstanceIfExists()) q->CloseBtnOnclick();
      return true;
    case UIPanel::Shops:
      if (auto* s = ShopsPanel::InstanceIfExists()) s->CloseBtnOnclick();
      return true;
    default:
      // The offline panel is closed only by taking its reward; camera shots end by themselves.
      return false;
  }
}

bool OpenPanelByName(const std::string& name) {
  if ((name == "settings" || name == "settings-focus") && Setting::Instance) {
    Setting::Instance->SettingBtnOnclick();
  } else if (name == "staff") {
    if (auto* s = StaffManager::InstanceIfExists()) s->ShowHirePanel();
  } else if (name == "upgrade") {
    if (auto* s = StaffManager::InstanceIfExists()) s->ShowUpgradePanel();
  } else if (name == "quests") {
    if (auto* q = MainQuests::InstanceIfExists()) q->QuestsBtnOnclick();
  } else if (name == "shops") {
    if (auto* s = ShopsPanel::InstanceIfExists()) s->ShopsBtnOnclick();
  } else if (name == "tasks") {
    if (Task::instance) Task::instance->TaskBtnOnclick();
  } else if (name == "signin") {
    if (auto* s = SignIn::InstanceIfExists()) s->SignInBtnOnclick();
  } else if (name == "help") {
    if (auto* h = Help::InstanceIfExists()) h->HelpBtnOnclick();
  } else if (name == "controls" && Setting::Instance) {
    Setting::Instance->SettingBtnOnclick();
    if (ControlsSection* c = ControlsSection::InstanceIfExists()) c->ControlsBtnOnclick();
  } else if (name == "languages" && Setting::Instance) {
    Setting::Instance->SettingBtnOnclick();
    Setting::Instance->LanguageBtnOnclick();
  } else if (name == "event") {
    // The event panel of the first event still to come, as its button would open it.
    if (auto* e = RandomEvent::InstanceIfExists())
      e->ShowEventPanel(e->randomEventTypeList.empty() ? RandomEventType::Spinach : e->randomEventTypeList.front());
  } else if (const auto kind = EventKindAfter(name, kEventPrefix)) {
    return ShowEvent(*kind);
  } else if (const auto taken = EventKindAfter(name, kActiveEventPrefix)) {
    // Taken as the trigger's rewarded ad grants it: the panel closes, the countdown runs.
    if (!ShowEvent(*taken)) return false;
    RandomEvent::InstanceIfExists()->TriggetEvent();
  } else if (name == "blindbox") {
    if (auto* b = BlindBox::InstanceIfExists()) b->ShowBlindWindow();
  } else if (name == "blindbox-draw") {
    // The boxes lighting up in turn (the draw's animation, without its price).
    if (auto* b = BlindBox::InstanceIfExists()) b->ShowBlindWindow(), b->Draw();
  } else if (name == "blindbox-prize") {
    // The prize of the box that opened, the box standing open as the draw leaves it.
    if (auto* b = BlindBox::InstanceIfExists()) {
      b->ShowBlindWindow();
      b->ShowResultWindow();
      if (engine::Animator* ani = b->blineBoxAnis[static_cast<std::size_t>(b->selectNum)]) ani->SetTrigger("Open");
    }
  } else if (name == "tip") {
    // A refused upgrade: the money tip floats over the open staff panel.
    if (auto* s = StaffManager::InstanceIfExists()) s->ShowUpgradePanel();
    Tip::ShowMoneyTip();
  } else if (name == "moneyman") {
    if (auto* m = MoneyMan::InstanceIfExists()) m->ShowMoneyManBtn(), m->MoneyManBtnOnclick();
  } else if (name == "quest-go") {
    // The quest panel, and the first row's Go tapped: the camera flies to its target.
    MainQuests* quests = MainQuests::InstanceIfExists();
    if (!quests || quests->mainQuestGirdList.empty() || !quests->mainQuestGirdList.front()) return false;
    quests->QuestsBtnOnclick();
    quests->mainQuestGirdList.front()->GoBtnOnclick();
  } else if (name == "theft") {
    // A thief sent in now, as the shop's timer sends one: the picture waits for the theft.
    CharacterManager* characters = CharacterManager::InstanceIfExists();
    if (!characters) return false;
    characters->SpawnThief();
  } else if (const auto good = GoodAfter(name)) {
    return GiveStack(*good);
  } else if (const auto area = AreaAfter(name)) {
    return LookAtArea(*area);
  } else if (name == "ad") {
    // A rewarded ad on the simulated network, with its full-screen overlay.
    MainManager* main = MainManager::Instance();
    if (!main || !AdsManager::Instance) return false;
    AdOverlayView::AddTo(*main->scene());
    AdsManager::Instance->ShowRewardedAd(RewardADType::Event);
  } else {
    return false;
  }
  return true;
}
