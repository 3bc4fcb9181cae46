#include "app/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "areas/area.h"
#include "characters/player_controller.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "engine/ads_sdk.h"
#include "engine/scene.h"
#include "production/bee_field.h"
#include "production/bread_machine.h"
#include "production/corn_field.h"
#include "production/corn_flour_machine.h"
#include "production/cow_field.h"
#include "production/producer.h"
#include "production/sheep_field.h"
#include "production/sunflower_field.h"
#include "production/sunflower_oil_machine.h"
#include "progression/blind_box.h"
#include "progression/day_btn.h"
#include "progression/main_quest_gird.h"
#include "progression/main_quests.h"
#include "progression/sign_in.h"
#include "progression/task.h"
#include "progression/task_grid.h"
#include "scene/game_scenes.h"
#include "staff/hire_grid.h"
#include "staff/staff_manager.h"
#include "staff/staff_upgrade_grid.h"
#include "staff/thief.h"
#include "store/checkout_counter.h"
#include "store/customer.h"
#include "store/rack.h"
#include "ui/shops_panel.h"

namespace autoplay {

namespace {

constexpr double kLookInterval = 0.25;     // how often the figures are looked for again
constexpr float kPadReach = 0.3f;          // how close to a pad's centre the walk ends
constexpr double kBlindBoxInterval = 600;  // the blind box at most this often
constexpr int kBlindBoxPrice = 100;
constexpr int kRedrawBelow = 60;            // a prize under this is drawn again by an ad
constexpr double kIncomeWindow = 180;       // seconds of earnings the income rate looks back on
constexpr double kLooseMoneyPatience = 15;  // seconds of walking to one loose bill before leaving it
constexpr float kWanderRoom = 0.6f;         // a wasted walk's spot keeps this far off a pad, as the walk does

bool Shown(const engine::GameObject* obj) { return obj && !obj->isDestroyed() && obj->activeInHierarchy(); }

float Flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

int Price(ItemType good) {
  const auto& prices = CommonUnit::itemPrice();
  auto it = prices.find(good);
  return it == prices.end() ? 1 : it->second;
}

int HandCount(const Character* c, ItemType good) {
  int n = 0;
  for (const Item* item : c->handItemList)
    if (item && item->itemType == good) ++n;
  return n;
}

// The one kind of good in the hand, or false when the hand is empty or mixed.
bool HandGood(const Character* c, ItemType& good) {
  bool any = false;
  for (const Item* item : c->handItemList) {
    if (!item) continue;
    if (any && item->itemType != good) return false;
    good = item->itemType;
    any = true;
  }
  return any;
}

// What a rack kind holds.
bool RackGood(AreaType type, ItemType& good) {
  switch (type) {
    case AreaType::SunflowerRack:
      good = ItemType::Sunflower;
      return true;
    case AreaType::HoneyRack:
      good = ItemType::Honey;
      return true;
    case AreaType::SunflowerOilRack:
      good = ItemType::SunflowerOil;
      return true;
    case AreaType::CornRack:
      good = ItemType::Corn;
      return true;
    case AreaType::CornFlourRack:
      good = ItemType::CornFlour;
      return true;
    case AreaType::WoolRack:
      good = ItemType::Wool;
      return true;
    case AreaType::BreadRack:
      good = ItemType::Bread;
      return true;
    case AreaType::MilkRack:
      good = ItemType::Milk;
      return true;
    default:
      return false;
  }
}

// What a producing area makes.
bool MadeGood(AreaType type, ItemType& good) {
  switch (type) {
    case AreaType::SunflowerField:
      good = ItemType::Sunflower;
      return true;
    case AreaType::CornField:
      good = ItemType::Corn;
      return true;
    case AreaType::BeeField:
      good = ItemType::Honey;
      return true;
    case AreaType::SheepField:
      good = ItemType::Wool;
      return true;
    case AreaType::CowField:
      good = ItemType::Milk;
      return true;
    case AreaType::SunflowerOilMachine:
      good = ItemType::SunflowerOil;
      return true;
    case AreaType::CornFlourMachine:
      good = ItemType::CornFlour;
      return true;
    case AreaType::BreadMachine:
      good = ItemType::Bread;
      return true;
    default:
      return false;
  }
}

// The piles of a converter field or machine, as the player sees them.
struct Piles {
  std::vector<ItemType> inputGoods;
  std::vector<const std::vector<Item*>*> inputs;
  const std::vector<Item*>* output = nullptr;
  int capacity = 0;
  bool producing = false;
};

bool PilesOf(Area* area, Piles& p) {
  auto* producer = dynamic_cast<Producer*>(area);
  if (!producer) return false;
  p.capacity = producer->maxItemCount;
  p.producing = producer->isProduce;
  switch (area->areaType) {
    case AreaType::BeeField: {
      auto* f = static_cast<BeeField*>(area);
      p.inputGoods = {ItemType::Sunflower};
      p.inputs = {&f->sunflowerStack};
      p.output = &f->honeyStack;
      return true;
    }
    case AreaType::SheepField: {
      auto* f = static_cast<SheepField*>(area);
      p.inputGoods = {ItemType::Corn};
      p.inputs = {&f->cornStack};
      p.output = &f->woolStack;
      return true;
    }
    case AreaType::CowField: {
      auto* f = static_cast<CowField*>(area);
      p.inputGoods = {ItemType::Corn};
      p.inputs = {&f->cornStack};
      p.output = &f->milkStack;
      return true;
    }
    case AreaType::SunflowerOilMachine: {
      auto* m = static_cast<SunflowerOilMachine*>(area);
      p.inputGoods = {ItemType::Sunflower};
      p.inputs = {&m->sunflowerStack};
      p.output = &m->sunflowerOilStack;
      return true;
    }
    case AreaType::CornFlourMachine: {
      auto* m = static_cast<CornFlourMachine*>(area);
      p.inputGoods = {ItemType::Corn};
      p.inputs = {&m->cornStack};
      p.output = &m->cornFlourStack;
      return true;
    }
    case AreaType::BreadMachine: {
      auto* m = static_cast<BreadMachine*>(area);
      p.inputGoods = {ItemType::Honey, ItemType::CornFlour};
      p.inputs = {&m->honeyStack, &m->cornFlourStack};
      p.output = &m->breadStack;
      return true;
    }
    default:
      return false;
  }
}

// Grown plants on a crop field.
int Grown(Area* area) {
  const std::vector<Item*>* plants = nullptr;
  if (area->areaType == AreaType::SunflowerField) plants = &static_cast<SunflowerField*>(area)->sunflowerArray;
  if (area->areaType == AreaType::CornField) plants = &static_cast<CornField*>(area)->cornArray;
  if (!plants) return 0;
  return static_cast<int>(std::count_if(plants->begin(), plants->end(), [](const Item* i) { return i != nullptr; }));
}

// Still wanted of `good` by a customer that is shopping.
int Remaining(const Customer* c, ItemType good) {
  if (c->isEnd) return 0;
  const auto* entry = c->tarItemDic.Entry(good);
  return entry ? std::max(0, (*entry)[0] - (*entry)[1]) : 0;
}

const char* KindName(int kind) {
  static const char* kNames[] = {"none",  "buy",   "hire",    "upgrade", "blind box",
                                 "serve", "fetch", "deliver", "recycle", "step off"};
  return kNames[kind];
}

}  // namespace

AutoPlayer::AutoPlayer(engine::Scene& scene) : scene_(scene), view_(scene), finger_(scene), walker_(finger_) {}

double AutoPlayer::playTime() const { return view_.bound() ? scene_.time.unscaledTime - boundAt_ : 0.0; }

void AutoPlayer::Trace(const std::string& line) {
  if (!trace) return;
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  out << "[" << playTime() << " s, $" << view_.money() << "] " << line;
  trace(out.str());
}

void AutoPlayer::BeforeFrame() {
  if (!IsShopScene(scene_.activeSceneName())) {
    if (view_.bound()) view_.Unbind();
    return;
  }
  const double now = scene_.time.unscaledTime;
  if (!view_.bound()) {
    if (!view_.Bind()) return;
    boundAt_ = now;
    ForgetTheLastShop();
    Trace(scene_.activeSceneName() + " is up: " + std::to_string(view_.areas().size()) + " areas");
  }
  if (!view_.player()) return;
  if (now >= nextLook_) {
    view_.RefreshMovers();
    nextLook_ = now + kLookInterval;
    for (const Customer* c : view_.customers())
      if (c->itemBox && servedIds_.insert(c->gameObject()->id()).second) {
        // Served customers carry their packed box out; each is counted once.
        view_.CountServed(1);
      }
  }
  CountPurchases();
  // What the shop earns: every rise of the money counter (payments only lower it).
  const int money = view_.money();
  if (lastMoney_ >= 0 && money > lastMoney_) earned_ += money - lastMoney_;
  lastMoney_ = money;
  if (earnings_.empty() || playTime() - earnings_.back().first >= 5) {
    earnings_.emplace_back(playTime(), earned_);
    while (earnings_.size() > 1 && playTime() - earnings_.front().first > kIncomeWindow) earnings_.pop_front();
  }

  if (engine::AdsSdk::Overlay().isShowing) {
    HandleAd();
    return;
  }
  const UIPanel panel = MainManager::curUIPanel;
  if (panel == UIPanel::CVC || (panel == UIPanel::Main && !view_.TouchAreaShown())) {
    // A camera shot holds the screen (after a hire or upgrade the panel state is back
    // to the game while the shot still runs); the stick is dead until it ends.
    finger_.Release();
    return;
  }
  if (panel != UIPanel::Main) {
    finger_.Release();
    HandlePanel(panel);
    return;
  }
  if (errand_ != Errand::None) {
    // The panel we opened has closed again.
    if (errand_ == Errand::BlindBox) lastBlindBox_ = playTime();
    errand_ = Errand::None;
    if (job_.kind == JobKind::Hire || job_.kind == JobKind::Upgrade || job_.kind == JobKind::BlindBox) job_ = {};
    // The walk resumes from a fresh plan.
    job_.arrived = false;
    walker_.Stop();
  }
  accidentCounted_ = false;
  if (accidents_.size() >= 3) {
    // Brushed a circle or the blind box three times in a row: back straight off it.
    accidents_.clear();
    backOffUntil_ = playTime() + 1.0;
    // A wasted walk that keeps brushing a pad is given up, as a person would.
    if (job_.kind == JobKind::StepOff) job_ = {};
    const engine::Vec3 at = view_.playerPos();
    std::ostringstream what;
    what << std::fixed << std::setprecision(1) << "backs off a pad that keeps opening its panel, from (" << at.x << ", "
         << at.z << ")";
    Trace(what.str());
  }
  if (playTime() < backOffUntil_) {
    walker_.Stop();
    job_.arrived = false;
    const engine::Vec3 me = view_.playerPos();
    engine::Vec3 nearest = view_.blindBoxPad();
    for (const engine::Vec3& p : {view_.hireCircle(), view_.upgradeCircle()})
      if (Flat(p, me) < Flat(nearest, me)) nearest = p;
    finger_.Steer(WayOff(me - nearest));
    return;
  }
  if (view_.player()->isCatch) {
    Chase();
    return;
  }
  if (chasing_) {
    // The net's swing shows on the figure: a catch, else the thief got away.
    const engine::Animator* a = view_.player()->animator;
    const int catches = a ? a->TriggerCount("Catch") : 0;
    Trace(catches > catchesSeen_ ? "caught the thief" : "lost the thief");
    catchesSeen_ = catches;
  }
  chasing_ = false;
  if (PickUpLooseMoney()) return;
  if (now >= nextErrandCheck_) {
    nextErrandCheck_ = now + pace_.errandInterval();
    const bool paying = job_.kind == JobKind::Buy && job_.arrived;
    if (!paying && StartErrand()) return;
  }
  RunJob();
}

void AutoPlayer::ForgetTheLastShop() {
  // Play time starts again at 0 in each shop, so every clock kept in play time goes
  // back too: a pause, back-off or chase planned near the end of the last shop would
  // otherwise hold the player still for as long as that shop was played.
  job_ = {};
  errand_ = Errand::None;
  purchases_ = -1;
  pauseDrawn_ = false;
  wanderNext_ = false;
  idleUntil_ = 0;
  lastPurchase_ = 0;
  lastBlindBox_ = 0;
  nextRouteCheck_ = 0;
  pickingUp_ = false;
  looseLeft_ = 0;
  pickingUpSince_ = 0;
  givenUpMoney_.clear();
  chasing_ = false;
  catchesSeen_ = 0;
  nextChasePlan_ = 0;
  accidents_.clear();
  accidentCounted_ = false;
  backOffUntil_ = 0;
  // Each shop has its own wallet and earnings.
  lastMoney_ = -1;
  earned_ = 0;
  earnings_.clear();
  walker_.Stop();
}

void AutoPlayer::CountPurchases() {
  const int count = view_.AreasBuilt() + view_.StaffLevels();
  if (purchases_ >= 0 && count != purchases_) lastPurchase_ = playTime();
  purchases_ = count;
}

bool AutoPlayer::TapOnce(const engine::GameObject* button) {
  const double now = scene_.time.unscaledTime;
  if (now < tapReadyAt_) return false;
  if (!finger_.Tap(button)) return false;
  tapReadyAt_ = now + pace_.tapPause();
  return true;
}

void AutoPlayer::HandleAd() {
  walker_.Stop();
  // The reward is earned once the countdown has run out; closing earlier forfeits it.
  if (engine::AdsSdk::Overlay().rewardEarned)
    if (TapOnce(view_.overlayClose())) Trace("closes the rewarded ad");
}

void AutoPlayer::HandlePanel(UIPanel panel) {
  walker_.Stop();
  // A pad we walked onto on purpose opened this panel.
  if (panel == UIPanel::Staff && (job_.kind == JobKind::Hire || job_.kind == JobKind::Upgrade)) errand_ = Errand::Staff;
  if (panel == UIPanel::BlindBox && job_.kind == JobKind::BlindBox) errand_ = Errand::BlindBox;
  // A pad brushed by mistake opened it: counted, so a walk that keeps brushing it is
  // broken off.
  if ((panel == UIPanel::Staff || panel == UIPanel::BlindBox) && errand_ == Errand::None && !accidentCounted_) {
    accidentCounted_ = true;
    accidents_.push_back(playTime());
    while (!accidents_.empty() && playTime() - accidents_.front() > 10) accidents_.pop_front();
  }
  if (scene_.time.unscaledTime < tapReadyAt_) return;
  auto close = [&](const char* panelName) {
    if (TapOnce(view_.PanelChild(panelName, "CloseBtn"))) Trace(std::string("closes ") + panelName);
  };
  switch (panel) {
    case UIPanel::SignIn: {
      if (SignIn* s = view_.signIn())
        for (DayBtn* day : s->dayBtnList)
          if (day && day->signInType == SignInType::SignIn && TapOnce(day->gameObject())) {
            Trace("claims sign-in day " + std::to_string(day->dayNum + 1));
            return;
          }
      close("SignInPanel");
      return;
    }
    case UIPanel::Shops: {
      const ShopsPanel* shops = ShopsPanel::InstanceIfExists();
      const ShopsPanel::Shop* next = shops ? shops->Offered() : nullptr;
      if (moveOn && next && view_.money() >= next->openPrice && Shown(next->openBtn) && TapOnce(next->openBtn)) {
        Trace("opens the shop " + next->sceneId);
        return;
      }
      close("ShopsPanel");
      return;
    }
    case UIPanel::MainQuests: {
      MainQuests* q = view_.quests();
      if (q && !q->mainQuestGirdList.empty()) {
        MainQuestGird* row = q->mainQuestGirdList[0];
        if (row && row->isShow && Shown(row->acquireBtn) && TapOnce(row->acquireBtn)) {
          Trace("claims quest " + std::to_string(row->questsNum));
          return;
        }
      }
      close("QuestsPanel");
      return;
    }
    case UIPanel::Task: {
      if (Task* t = view_.task())
        for (TaskGrid* grid : t->taskGrids)
          if (grid && Shown(grid->acquireBtn) && TapOnce(grid->acquireBtn)) {
            Trace("claims a daily task");
            return;
          }
      close("TaskPanel");
      return;
    }
    case UIPanel::Staff: {
      StaffManager* staff = view_.staff();
      if (!staff) return;
      const int money = view_.money();
      if (Shown(staff->hirePanel)) {
        for (HireGrid* grid : staff->hireGrids)
          if (grid && job_.kind == JobKind::Hire && grid->character == job_.staff && grid->hireBtn &&
              Shown(grid->hireBtn->gameObject()) && money >= grid->hirePrice) {
            if (TapOnce(grid->hireBtn->gameObject())) Trace("hires " + grid->character->SaveKey());
            return;
          }
        close("HirePanel");
      } else if (Shown(staff->upgradePanel)) {
        for (StaffUpgradeGrid* grid : staff->upgradeGrids) {
          if (!grid || job_.kind != JobKind::Upgrade || grid->character != job_.staff || !grid->upgradeBtn) continue;
          const int level = grid->character->characterLevel;
          const bool affordable = level >= 1 && level < static_cast<int>(grid->upgradePrices.size()) &&
                                  money >= grid->upgradePrices[static_cast<std::size_t>(level)];
          if (Shown(grid->upgradeBtn->gameObject()) && affordable) {
            if (TapOnce(grid->upgradeBtn->gameObject()))
              Trace("upgrades " + grid->character->SaveKey() + " from level " + std::to_string(level));
            return;
          }
        }
        close("UpgradePanel");
      }
      return;
    }
    case UIPanel::Event: {
      if (declineAds) {
        close("EventPanel");
        return;
      }
      // The trigger waits (greyed out) while an ad loads; the effect starts when the ad
      // pays, which closes the panel. A panel that stays open long is given up.
      const double waited = scene_.time.unscaledTime - errandSince_;
      if ((!eventTriggered_ || waited > 3.0) && TapOnce(view_.PanelChild("EventPanel", "TriggerBtn"))) {
        if (!eventTriggered_) Trace("takes the random event");
        eventTriggered_ = true;
        errandSince_ = scene_.time.unscaledTime;
        return;
      }
      if (waited > 30.0) close("EventPanel");
      return;
    }
    case UIPanel::BlindBox: {
      BlindBox* box = view_.blindBox();
      if (!box) return;
      if (Shown(box->resultWindow)) {
        if (!declineAds && !redrawUsed_ && box->rewardCount < kRedrawBelow) {
          if (TapOnce(view_.PanelChild("ResultWindow", "RedrawBtn"))) {
            redrawUsed_ = true;
            Trace("draws the blind box again (prize " + std::to_string(box->rewardCount) + ")");
          }
          return;
        }
        if (TapOnce(view_.PanelChild("ResultWindow", "TakeBtn")))
          Trace("takes the blind box prize of " + std::to_string(box->rewardCount));
        return;
      }
      if (Shown(box->blindWindow)) {
        if (job_.kind == JobKind::BlindBox && view_.money() >= kBlindBoxPrice && !job_.drawn) {
          if (TapOnce(view_.PanelChild("BlindWindow", "DrawBtn"))) {
            job_.drawn = true;
            Trace("draws the blind box");
          }
          return;
        }
        if (TapOnce(view_.PanelChild("BlindWindow", "CloseBtn"))) Trace("leaves the blind box");
      }
      return;
    }
    case UIPanel::Offline:
      if (TapOnce(view_.PanelChild("OfflinePanel", "SingleBtn"))) Trace("takes the offline earnings");
      return;
    case UIPanel::MoneyMan:
      close("MoneyManPanel");
      return;
    case UIPanel::Setting:
      close("SettingPanel");
      return;
    case UIPanel::Help:
      close("HelpPanel");
      return;
    default:
      return;
  }
}

bool AutoPlayer::StartErrand() {
  if (scene_.time.unscaledTime < tapReadyAt_) return false;
  auto open = [&](const char* buttonName, Errand errand, const char* what) {
    engine::GameObject* button = view_.Button(buttonName);
    if (!button || !TapOnce(button)) return false;
    walker_.Stop();
    errand_ = errand;
    errandSince_ = scene_.time.unscaledTime;
    Trace(what);
    return true;
  };
  if (MainQuests* q = view_.quests(); q && Shown(q->tipImg) && open("QuestsBtn", Errand::Quests, "opens the quests"))
    return true;
  if (Task* t = view_.task(); t && Shown(t->tipImg) && open("TaskBtn", Errand::Tasks, "opens the daily tasks"))
    return true;
  if (const ShopsPanel* shops = moveOn ? ShopsPanel::InstanceIfExists() : nullptr) {
    const ShopsPanel::Shop* next = shops->Offered();
    if (next && view_.money() >= next->openPrice && open("ShopsBtn", Errand::Shops, "opens the shops")) return true;
  }
  if (SignIn* s = view_.signIn(); s && Shown(s->tipImg) && open("SignInBtn", Errand::SignIn, "opens the sign-in"))
    return true;
  if (declineAds) return false;
  for (engine::GameObject* b : view_.EventButtons())
    if (TapOnce(b)) {
      walker_.Stop();
      errand_ = Errand::Event;
      eventTriggered_ = false;
      errandSince_ = scene_.time.unscaledTime;
      Trace("opens a random event");
      return true;
    }
  return false;
}

void AutoPlayer::Chase() {
  Thief* target = nullptr;
  const engine::Vec3 me = view_.playerPos();
  for (Thief* t : view_.thieves()) {
    if (!t->isSteal || t->handItemList.empty()) continue;
    if (!target || Flat(t->transform()->Position(), me) < Flat(target->transform()->Position(), me)) target = t;
  }
  if (!target) {
    finger_.Release();
    return;
  }
  if (!chasing_) {
    Trace("chases a thief carrying " + std::to_string(target->handItemList.size()) + " bundles, " +
          std::to_string(static_cast<int>(Flat(target->transform()->Position(), me))) + " m away");
    if (const engine::Animator* a = view_.player()->animator) catchesSeen_ = a->TriggerCount("Catch");
  }
  chasing_ = true;
  job_.arrived = false;
  // Aim a little ahead of the runner so the net meets it; around the walls by the
  // walking graph (the chase ignores pads, so none is kept out of), planned afresh
  // as the thief moves on.
  engine::Vec3 aim = target->transform()->Position();
  if (target->pathMover) aim += target->pathMover->velocity() * 0.3f;
  const double t = playTime();
  if (!walker_.walking() || t >= nextChasePlan_ || Flat(walker_.goal(), aim) > 1.5f) {
    walker_.GoTo(scene_.navigation.graph, {}, me, aim, 0.1f);
    nextChasePlan_ = t + 0.4;
  }
  walker_.Step(me, t);
}

bool AutoPlayer::PickUpLooseMoney() {
  const engine::Vec3 me = view_.playerPos();
  engine::GameObject* nearest = nullptr;
  int loose = 0;
  for (engine::GameObject* m : view_.looseMoney()) {
    if (m->transform.parent()) continue;  // already flying to the player
    if (givenUpMoney_.count(m->id())) continue;
    ++loose;
    if (!nearest || Flat(m->transform.Position(), me) < Flat(nearest->transform.Position(), me)) nearest = m;
  }
  if (!nearest) {
    if (pickingUp_) walker_.Stop();
    pickingUp_ = false;
    return false;
  }
  // Every bill picked up (or a new errand of picking up) restarts the patience.
  if (!pickingUp_ || loose < looseLeft_) pickingUpSince_ = playTime();
  looseLeft_ = loose;
  // Walked to like any spot, so no pad is crossed on the way.
  const engine::Vec3 at = nearest->transform.Position();
  if (!pickingUp_ || !walker_.walking() || Flat(walker_.goal(), at) > 0.3f) {
    job_.arrived = false;
    walker_.GoTo(scene_.navigation.graph, view_.KeepOut(), me, at, 0.2f);
    pickingUp_ = true;
  }
  if (walker_.stuck() || playTime() - pickingUpSince_ > kLooseMoneyPatience) {
    // A bill that cannot be reached (behind a wall, out of the walking ground) is left.
    givenUpMoney_.insert(nearest->id());
    pickingUpSince_ = playTime();
    Trace("leaves a bill it cannot reach");
    walker_.Stop();
    pickingUp_ = false;
    return false;
  }
  walker_.Step(me, playTime());
  return true;
}

void AutoPlayer::Begin(Job job, const std::string& why) {
  job.since = playTime();
  job.lastChange = job.since;
  job_ = job;
  walker_.Stop();
  Trace(std::string(KindName(static_cast<int>(job.kind))) + (job.area ? " " + job.area->key : std::string()) +
        (job.pad >= 0 ? "/" + std::to_string(job.pad) : std::string()) + (why.empty() ? "" : ": " + why));
}

void AutoPlayer::RunJob() {
  const double t = playTime();
  if (job_.kind == JobKind::None) {
    if (!pauseDrawn_) {
      // A person takes a moment before the next thing, and sometimes walks off first.
      pauseDrawn_ = true;
      idleUntil_ = t + pace_.PauseBeforeJob();
      wanderNext_ = pace_.WastesWalk();
    }
    if (t < idleUntil_) {
      finger_.Release();
      return;
    }
    Job next;
    if (wanderNext_) {
      wanderNext_ = false;
      if (SpotToWander(next.spot)) {
        next.kind = JobKind::StepOff;
        Begin(next, "wanders off");
        next = job_;
      }
    }
    if (next.kind == JobKind::None) next = ChooseJob();
    if (next.kind == JobKind::None) {
      finger_.Release();
      return;
    }
    job_ = next;
    pauseDrawn_ = false;
  }
  if (!job_.arrived) {
    const engine::Vec3 me = view_.playerPos();
    if (!walker_.walking()) {
      walker_.GoTo(scene_.navigation.graph, view_.KeepOut(), me, job_.spot, kPadReach);
      keepOutCount_ = view_.KeepOut().size();
    }
    // A pad or circle that shows up on the way calls for a new route.
    if (t >= nextRouteCheck_) {
      nextRouteCheck_ = t + 0.5;
      if (view_.KeepOut().size() != keepOutCount_) walker_.Stop();
    }
    if (walker_.Step(me, t)) {
      job_.arrived = true;
      job_.since = t;
      job_.lastChange = t;
      job_.lastCount = -1;
    } else if (walker_.stuck()) {
      if (++job_.replans > 3) {
        const engine::Vec3 p = view_.playerPos();
        Trace("gives up a walk that does not get there: at (" + std::to_string(p.x) + ", " + std::to_string(p.z) +
              "), going to (" + std::to_string(job_.spot.x) + ", " + std::to_string(job_.spot.z) + ")");
        walker_.Stop();
        job_ = {};
        return;
      }
      walker_.Stop();
    }
    return;
  }
  if (Stand()) {
    job_ = {};
    walker_.Stop();
  }
}

// One frame of standing at the job's spot; true when the job is done.
bool AutoPlayer::Stand() {
  finger_.Release();
  const double t = playTime();
  const PlayerController* me = view_.player();
  auto watch = [&](int count) {
    if (count != job_.lastCount) {
      job_.lastCount = count;
      job_.lastChange = t;
    }
    return t - job_.lastChange;
  };
  switch (job_.kind) {
    case JobKind::Buy: {
      if (view_.StateOf(*job_.area) == AreaState::Build) return true;
      const double still = watch(job_.area->area->areaData.needMoney);
      return still > (view_.money() < 1 ? 1.0 : 4.0);
    }
    case JobKind::Hire:
    case JobKind::Upgrade:
    case JobKind::BlindBox:
      // The panel opens on touching the circle; back here means it did not.
      if (t - job_.since > 1.0) {
        Job off;
        off.kind = JobKind::StepOff;
        const engine::Vec3 c = job_.spot;
        off.spot = c + engine::Vec3{0, 0, 2.6f};
        Begin(off, "to step on again");
        return false;
      }
      return false;
    case JobKind::StepOff:
      return true;
    case JobKind::Serve: {
      auto* counter = static_cast<CheckoutCounter*>(job_.area->area);
      // Give the other jobs a turn now and then; the queue waits without losing patience.
      if (t - job_.since > 25) return true;
      if (counter->isCashier) return counter->totalMoneyCount < CheckoutCounter::kMoneyPerBundle;
      const bool queue = !counter->customerSettleQueneList.empty();
      const double still =
          watch(static_cast<int>(counter->customerSettleQueneList.size()) * 1000 + counter->totalMoneyCount);
      if (!queue && counter->totalMoneyCount < CheckoutCounter::kMoneyPerBundle) return still > 0.4;
      return still > 6 && !counter->isSettle;
    }
    case JobKind::Fetch: {
      const int have = HandCount(me, job_.good);
      const double still = watch(have);
      if (me->HandFull() || have >= job_.want) return true;
      Piles piles;
      const bool producer = PilesOf(job_.area->area, piles);
      const double patience = producer ? (piles.producing ? 3.5 : 0.8) : 2.3;
      return still > patience;
    }
    case JobKind::Deliver: {
      const double still = watch(HandCount(me, job_.good));
      return job_.lastCount == 0 || still > 1.0;
    }
    case JobKind::Recycle: {
      const double still = watch(static_cast<int>(me->handItemList.size()));
      return me->handItemList.empty() || still > 1.5;
    }
    default:
      return true;
  }
}

AutoPlayer::Job AutoPlayer::ChooseJob() {
  Job job;
  // With the next shop on offer, the money is saved for it: no more buying here.
  const ShopsPanel* shops = moveOn ? ShopsPanel::InstanceIfExists() : nullptr;
  const bool saving = shops && shops->Offered();
  if (!saving && ChoosePurchase(job)) return job;
  if (!saving && ChooseUpgrade(job)) return job;
  // Now and then a go at the blind box: with a draw's money to spare right after a
  // purchase, so the detour does not hold up the next one.
  const int money = view_.money();
  const bool justBought = playTime() - lastPurchase_ < 90;
  if (playTime() - lastBlindBox_ > kBlindBoxInterval && money >= kBlindBoxPrice && justBought &&
      view_.AreasBuilt() >= 6) {
    job.kind = JobKind::BlindBox;
    job.spot = view_.blindBoxPad();
    redrawUsed_ = false;
    lastBlindBox_ = playTime();
    Begin(job, "money to spare");
    return job_;
  }
  if (ChooseWork(job)) return job;
  return {};
}

bool AutoPlayer::ChoosePurchase(Job& job) {
  const int money = view_.money();
  int cheapest = -1;
  Job best;
  int bestPrice = 0, bestOrder = 0;
  auto consider = [&](const Job& j, int price, int order) {
    if (cheapest < 0 || price < cheapest) cheapest = price;
    if (price > money) return;
    const bool better = best.kind == JobKind::None || (order < 0) != (bestOrder < 0)
                            ? order < 0 || best.kind == JobKind::None
                            : price < bestPrice || (price == bestPrice && order < bestOrder);
    if (better) {
      best = j;
      bestPrice = price;
      bestOrder = order;
    }
  };
  for (AreaView& a : view_.areas()) {
    if (view_.StateOf(a) != AreaState::Wait || a.purchaseHalf <= 0) continue;
    // A good's rack comes before the good: customers would wait at a rack not there.
    ItemType good;
    if (MadeGood(a.area->areaType, good)) {
      bool rackBuilt = false;
      for (AreaView& r : view_.areas()) {
        ItemType held;
        if (RackGood(r.area->areaType, held) && held == good && view_.StateOf(r) == AreaState::Build) rackBuilt = true;
      }
      if (!rackBuilt) continue;
    }
    Job j;
    j.kind = JobKind::Buy;
    j.area = &a;
    j.spot = a.purchasePad;
    consider(j, a.area->areaData.needMoney, a.questOrder);
  }
  if (StaffManager* staff = view_.staff(); staff && view_.HireCircleShown())
    for (HireGrid* grid : staff->hireGrids) {
      if (!grid || !grid->character || !grid->character->isUnlock || grid->character->characterLevel > 0) continue;
      Job j;
      j.kind = JobKind::Hire;
      j.staff = grid->character;
      j.spot = view_.hireCircle();
      // Staff pays for itself: a hire goes first once it is affordable.
      consider(j, grid->hirePrice, -1);
    }
  cheapestPending_ = cheapest;
  if (best.kind != JobKind::None) {
    Begin(best, "costs " + std::to_string(bestPrice));
    job = job_;
    return true;
  }
  // Short of the cheapest: fetch the takings first when they make it up.
  if (cheapest > 0 && std::int64_t{money} + view_.counterMoney() >= cheapest) {
    AreaView* richest = nullptr;
    for (AreaView& a : view_.areas())
      if (a.area->areaType == AreaType::CheckoutCounter && view_.StateOf(a) == AreaState::Build &&
          static_cast<CheckoutCounter*>(a.area)->totalMoneyCount >= CheckoutCounter::kMoneyPerBundle &&
          (!richest || static_cast<CheckoutCounter*>(a.area)->totalMoneyCount >
                           static_cast<CheckoutCounter*>(richest->area)->totalMoneyCount))
        richest = &a;
    if (richest && richest->pads.size() >= 2) {
      Job j;
      j.kind = JobKind::Serve;
      j.area = richest;
      j.pad = 1;
      j.spot = (richest->pads[0] + richest->pads[1]) * 0.5f;
      Begin(j, "collects for a purchase of " + std::to_string(cheapest));
      job = job_;
      return true;
    }
  }
  return false;
}

bool AutoPlayer::ChooseUpgrade(Job& job) {
  StaffManager* staff = view_.staff();
  if (!staff || !view_.UpgradeCircleShown()) return false;
  const int money = view_.money();
  // Upgrades wait for the next area or hire, unless waiting for it would leave a long
  // stretch without any purchase: then the cheapest upgrade comes first.
  const double since = playTime() - lastPurchase_;
  // In wide numbers: a wallet near either 32-bit bound must not overflow the difference.
  const double shortfall = static_cast<double>(std::int64_t{cheapestPending_} - money);
  const double eta = shortfall > 0 ? shortfall / std::max(0.05, IncomeRate()) : 0.0;
  const bool longWait = cheapestPending_ > 0 && since > 120 && since + eta > 240;
  StaffUpgradeGrid* best = nullptr;
  int bestPrice = 0;
  for (StaffUpgradeGrid* grid : staff->upgradeGrids) {
    if (!grid || !grid->character || !grid->character->isUnlock) continue;
    const int level = grid->character->characterLevel;
    if (level < 1 || level >= Character::kMaxLevel || level >= static_cast<int>(grid->upgradePrices.size())) continue;
    const int price = grid->upgradePrices[static_cast<std::size_t>(level)];
    if (price > money) continue;
    if (!longWait && cheapestPending_ > 0 && std::int64_t{money} - price < cheapestPending_) continue;
    if (!best || price < bestPrice) best = grid, bestPrice = price;
  }
  if (!best) return false;
  job.kind = JobKind::Upgrade;
  job.staff = best->character;
  job.spot = view_.upgradeCircle();
  Begin(job, best->character->SaveKey() + " for " + std::to_string(bestPrice));
  job = job_;
  return true;
}

engine::Vec3 AutoPlayer::WayOff(engine::Vec3 away) const {
  // Straight away from the pad when that way is open; else the nearest turn of it
  // that is (a circle beside a wall's corner sends a straight back-off into the
  // corner, where it brushes the pads again and again).
  const engine::GridGraph& graph = scene_.navigation.graph;
  const std::vector<GroundRect> pads = view_.KeepOut();
  const engine::Vec3 me = view_.playerPos();
  away.y = 0;
  const float length = std::sqrt(away.x * away.x + away.z * away.z);
  if (length < 1e-4f) return away;
  away = away * (1.0f / length);
  auto open = [&](engine::Vec3 d) {
    for (float step : {0.75f, 1.5f, 2.25f}) {
      const engine::Vec3 at = me + d * step;
      int x = 0, z = 0;
      if (!graph.WorldToCell(at, x, z) || !graph.IsWalkable(x, z)) return false;
      if (std::any_of(pads.begin(), pads.end(), [&](const GroundRect& r) { return r.Contains(at, 0.5f); }))
        return false;
    }
    return true;
  };
  for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
    const engine::Vec3 d = engine::Quat::Euler(0, turn, 0) * away;
    if (open(d)) return d;
  }
  return away;
}

bool AutoPlayer::SpotToWander(engine::Vec3& spot) {
  const engine::GridGraph& graph = scene_.navigation.graph;
  const std::vector<GroundRect> pads = view_.KeepOut();
  const engine::Vec3 me = view_.playerPos();
  for (int tries = 0; tries < 20; ++tries) {
    const double angle = pace_.Uniform() * 6.283185307179586;
    const double distance = 3.0 + 5.0 * pace_.Uniform();
    const engine::Vec3 at{me.x + static_cast<float>(distance * std::cos(angle)), me.y,
                          me.z + static_cast<float>(distance * std::sin(angle))};
    int x = 0, z = 0;
    if (!graph.WorldToCell(at, x, z) || !graph.IsWalkable(x, z)) continue;
    // As much room as the walk keeps from each pad, so the spot can be reached without
    // brushing one: a spot beside a staff circle, but nearer than the walk keeps, drew
    // the player into the circle again and again on its way there.
    if (std::any_of(pads.begin(), pads.end(),
                    [&](const GroundRect& r) { return r.Contains(at, kWanderRoom + r.extra); }))
      continue;
    spot = at;
    return true;
  }
  return false;
}

double AutoPlayer::IncomeRate() const {
  if (earnings_.size() < 2) return 0.1;
  const auto& [t0, e0] = earnings_.front();
  const auto& [t1, e1] = earnings_.back();
  return t1 - t0 > 1 ? (e1 - e0) / (t1 - t0) : 0.1;
}

bool AutoPlayer::ChooseWork(Job& job) {
  PlayerController* me = view_.player();
  const engine::Vec3 here = view_.playerPos();
  const float speed = std::max(1.0f, me->moveSpeed);
  const int carry = std::max(1, me->maxItemCount);
  const std::vector<Customer*> customers = view_.customers();

  struct Option {
    Job job;
    float score = -1;
    std::string why;
  };
  Option best;
  auto offer = [&](const Job& j, float value, float seconds, const std::string& why) {
    const float score = value / std::max(0.5f, seconds);
    if (score > best.score) best = {j, score, why};
  };
  auto travel = [&](engine::Vec3 a, engine::Vec3 b) { return Flat(a, b) * 1.25f / speed; };

  // How short each built rack is of what the shoppers want.
  struct RackNeed {
    AreaView* rack = nullptr;
    int stock = 0, room = 0, need = 0;
    bool waiting = false;
  };
  std::map<ItemType, RackNeed> racks;
  for (AreaView& a : view_.areas()) {
    ItemType good;
    if (!RackGood(a.area->areaType, good) || view_.StateOf(a) != AreaState::Build || a.pads.empty()) continue;
    auto* rack = static_cast<Rack*>(a.area);
    RackNeed n;
    n.rack = &a;
    n.stock = static_cast<int>(rack->stack.size());
    n.room = rack->maxItemCount - n.stock;
    int want = 0;
    for (const Customer* c : customers) {
      const int r = Remaining(c, good);
      if (r <= 0) continue;
      if (c->rackArea == rack) n.waiting = true;
      want += c->curItemType == good ? r : r / 2;
    }
    n.need = want - n.stock;
    racks[good] = n;
  }

  // Where a good can be picked up now: crop fields and the output of producers.
  struct Source {
    AreaView* area;
    int pad;
    int available;
  };
  auto sourcesOf = [&](ItemType good) {
    std::vector<Source> out;
    for (AreaView& a : view_.areas()) {
      ItemType made;
      if (!MadeGood(a.area->areaType, made) || made != good || view_.StateOf(a) != AreaState::Build) continue;
      Piles piles;
      if (PilesOf(a.area, piles)) {
        if (a.pads.size() >= 2) out.push_back({&a, 1, static_cast<int>(piles.output->size())});
      } else if (!a.pads.empty()) {
        out.push_back({&a, 0, Grown(a.area)});
      }
    }
    return out;
  };
  // A trip to fetch `good` for a target at `dest`: the best source, its yield and the time.
  auto planFetch = [&](ItemType good, engine::Vec3 dest, int wanted, Job& fetch, int& yield, float& seconds) {
    float bestRate = -1;
    for (const Source& s : sourcesOf(good)) {
      const int got = std::min({wanted, carry,
                                s.available + (s.area->area->areaType == AreaType::SunflowerField ||
                                                       s.area->area->areaType == AreaType::CornField
                                                   ? 1
                                                   : 0)});
      if (got <= 0) continue;
      const engine::Vec3 at = s.area->pads[static_cast<std::size_t>(s.pad)];
      const float secs = travel(here, at) + travel(at, dest) + 1.5f;
      const float rate = static_cast<float>(got) / secs;
      if (rate > bestRate) {
        bestRate = rate;
        fetch = {};
        fetch.kind = JobKind::Fetch;
        fetch.area = s.area;
        fetch.pad = s.pad;
        fetch.good = good;
        fetch.spot = at;
        fetch.want = got;
        yield = got;
        seconds = secs;
      }
    }
    return bestRate > 0;
  };

  ItemType held = ItemType::Sunflower;
  const bool holding = HandGood(me, held);
  if (!me->handItemList.empty() && !holding) {
    // A mixed hand goes to the bin; nothing takes it as it is.
    for (AreaView& a : view_.areas())
      if (a.area->areaType == AreaType::RecycleCan && !a.pads.empty()) {
        Job j;
        j.kind = JobKind::Recycle;
        j.area = &a;
        j.pad = 0;
        j.spot = a.pads[0];
        Begin(j, "a mixed hand");
        job = job_;
        return true;
      }
  }

  // ---- stocking the racks ----
  for (auto& [rackGood, rackNeed] : racks) {
    // Named copies: a lambda may not capture structured bindings in every compiler.
    const auto good = rackGood;
    auto& n = rackNeed;
    if (n.room <= 0) continue;
    const engine::Vec3 dest = n.rack->pads[0];
    const int urgent = std::max(0, n.need);
    auto value = [&](int units) {
      const int useful = std::min(units, urgent);
      return static_cast<float>(Price(good)) *
                 (2.0f * static_cast<float>(useful) + 0.4f * static_cast<float>(units - useful)) +
             (n.waiting && n.stock == 0 ? 6.0f : 0.0f);
    };
    if (holding && held == good) {
      Job j;
      j.kind = JobKind::Deliver;
      j.area = n.rack;
      j.pad = 0;
      j.good = good;
      j.spot = dest;
      const int units = std::min(n.room, HandCount(me, good));
      offer(j, value(units), travel(here, dest) + 0.5f, "stocks " + std::to_string(units));
    } else if (me->handItemList.empty()) {
      Job fetch;
      int yield = 0;
      float secs = 0;
      if (planFetch(good, dest, n.room, fetch, yield, secs))
        offer(fetch, value(yield), secs, "for the rack, " + std::to_string(yield));
    }
  }

  // ---- feeding the converters and machines ----
  for (AreaView& a : view_.areas()) {
    Piles piles;
    ItemType made;
    if (!PilesOf(a.area, piles) || view_.StateOf(a) != AreaState::Build || a.pads.empty() ||
        !MadeGood(a.area->areaType, made))
      continue;
    auto it = racks.find(made);
    if (it == racks.end()) continue;
    const RackNeed& out = it->second;
    const int ahead = static_cast<int>(piles.output->size());
    const int outRoom = std::max(0, out.room - ahead);
    if (outRoom <= 0) continue;
    const int outNeed = std::max(0, out.need - ahead);
    for (std::size_t i = 0; i < piles.inputGoods.size(); ++i) {
      const ItemType good = piles.inputGoods[i];
      const int room = piles.capacity - static_cast<int>(piles.inputs[i]->size());
      if (room <= 0) continue;
      // Two inputs: the one that is behind limits the output.
      int other = 1000;
      for (std::size_t k = 0; k < piles.inputs.size(); ++k)
        if (k != i) other = static_cast<int>(piles.inputs[k]->size());
      auto value = [&](int units) {
        const int made = std::min(units, other + 1);
        const int useful = std::min(made, outNeed);
        return static_cast<float>(Price(made > 0 ? it->first : good)) *
               (1.5f * static_cast<float>(useful) + 0.35f * static_cast<float>(std::min(made, outRoom) - useful));
      };
      const engine::Vec3 dest = a.pads[0];
      if (holding && held == good) {
        Job j;
        j.kind = JobKind::Deliver;
        j.area = &a;
        j.pad = 0;
        j.good = good;
        j.spot = dest;
        const int units = std::min(room, HandCount(me, good));
        offer(j, value(units), travel(here, dest) + 0.5f, "feeds " + std::to_string(units));
      } else if (me->handItemList.empty()) {
        Job fetch;
        int yield = 0;
        float secs = 0;
        if (planFetch(good, dest, std::min(room, outRoom), fetch, yield, secs))
          offer(fetch, value(yield), secs, "to feed " + a.key + ", " + std::to_string(yield));
      }
    }
  }

  // ---- the counters: serve the queue, take the money ----
  for (AreaView& a : view_.areas()) {
    if (a.area->areaType != AreaType::CheckoutCounter || view_.StateOf(a) != AreaState::Build || a.pads.size() < 2)
      continue;
    auto* counter = static_cast<CheckoutCounter*>(a.area);
    Job j;
    j.kind = JobKind::Serve;
    j.area = &a;
    j.pad = 1;
    j.spot = (a.pads[0] + a.pads[1]) * 0.5f;
    // Takings short of one bundle lie on the counter as no bundle: nothing to pick up yet.
    const int collectable = counter->totalMoneyCount >= CheckoutCounter::kMoneyPerBundle ? counter->totalMoneyCount : 0;
    float value = 0.15f * static_cast<float>(collectable);
    float seconds = travel(here, j.spot) + 0.5f;
    if (!counter->isCashier && !counter->customerSettleQueneList.empty()) {
      int goods = 0;
      for (const Customer* c : counter->customerSettleQueneList)
        for (const Item* item : c->handItemList) goods += item ? Price(item->itemType) : 0;
      const float queued = static_cast<float>(counter->customerSettleQueneList.size());
      // Everyone waiting to pay means nobody is shopping.
      const float share = queued / std::max(1.0f, static_cast<float>(customers.size()));
      value += static_cast<float>(goods) * (1.0f + 2.0f * share);
      seconds += 2.5f * queued;
    }
    if (value > 0) offer(j, value, seconds, "takings " + std::to_string(counter->totalMoneyCount));
  }

  // A hand nobody wants goes to the bin.
  if (holding && best.score < 0) {
    for (AreaView& a : view_.areas())
      if (a.area->areaType == AreaType::RecycleCan && !a.pads.empty()) {
        Job j;
        j.kind = JobKind::Recycle;
        j.area = &a;
        j.pad = 0;
        j.spot = a.pads[0];
        offer(j, 0.01f, 1, "nothing takes it");
      }
  }
  if (best.score <= 0) return false;
  Begin(best.job, best.why);
  job = job_;
  return true;
}

}  // namespace autoplay
