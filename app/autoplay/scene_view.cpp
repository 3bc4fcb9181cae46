/*
 * Answers the player's questions about the scene: where pads lie, who is about, what can be
 * pressed and how far the shop has come. Bind collects the managers and the fixed layout, then
 * calls RefreshMovers, which can be repeated on its own for the figures that come and go. The
 * queries work from what these two stored, so Bind has to succeed first. Movers and named objects
 * are held by weak references and tested when read; areas, managers and staff figures are raw
 * pointers, good only while their scene objects live.
 */
#include "app/autoplay/scene_view.h"

#include <algorithm>
#include <cmath>

#include "areas/area.h"
#include "areas/area_ground.h"
#include "areas/build_area.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "engine/ads_sdk.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "progression/blind_box.h"
#include "progression/main_quests.h"
#include "progression/random_event.h"
#include "progression/sign_in.h"
#include "progression/task.h"
#include "staff/hire_grid.h"
#include "staff/staff_manager.h"
#include "staff/staff_upgrade_grid.h"
#include "staff/thief.h"
#include "store/checkout_counter.h"
#include "store/customer.h"

namespace autoplay {

namespace {

// Half the side of a trigger box on the ground, with its object's scale.
float HalfSide(const engine::GameObject* obj) {
  // An object without a box counts as 1.6 wide. Otherwise the longer side decides, so a 2 by 1 box
  // at scale 1 gives 1.0 and is treated as a square. The absolute value keeps a mirrored
  // (negative) scale from shrinking the result.
  const auto* box = obj->GetComponent<engine::BoxCollider>();
  if (!box) return 0.8f;
  const engine::Vec3 s = obj->transform.LossyScale();
  return 0.5f * std::max(box->size.x * std::fabs(s.x), box->size.z * std::fabs(s.z));
}

// The quest that first asks for an area kind: the order in which the line builds.
int QuestOrderOf(AreaType type) {
  static const AreaType kOrder[] = {
      AreaType::CheckoutCounter, AreaType::SunflowerRack,    AreaType::SunflowerField,      AreaType::HoneyRack,
      AreaType::BeeField,        AreaType::SunflowerOilRack, AreaType::SunflowerOilMachine, AreaType::CornRack,
      AreaType::CornField,       AreaType::CornFlourRack,    AreaType::CornFlourMachine,    AreaType::WoolRack,
      AreaType::SheepField,      AreaType::BreadRack,        AreaType::BreadMachine,        AreaType::MilkRack,
      AreaType::CowField};
  for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i)
    if (kOrder[i] == type) return i;
  // Kinds outside the list, such as RecycleCan, sort behind the 17 listed ones (0 to 16).
  return 99;
}

bool Shown(const engine::GameObject* obj) { return obj && !obj->isDestroyed() && obj->activeInHierarchy(); }

template <class T>
std::vector<T*> Live(const std::vector<engine::WeakRef<T>>& refs) {
  // Only destruction is tested here: a figure hidden since the last RefreshMovers is still
  // returned until the next one.
  std::vector<T*> out;
  for (const auto& r : refs)
    if (T* t = r.Get(); t && !t->isDestroyed()) out.push_back(t);
  return out;
}

}  // namespace

std::vector<Customer*> SceneView::customers() const { return Live(customers_); }
std::vector<Thief*> SceneView::thieves() const { return Live(thieves_); }
std::vector<engine::GameObject*> SceneView::looseMoney() const { return Live(looseMoney_); }

// A point on the edge counts as inside. The rectangle's own `extra` is not applied; a caller that
// wants it has to add it to the margin.
bool GroundRect::Contains(const engine::Vec3& p, float margin) const {
  return std::fabs(p.x - centre.x) <= halfX + margin && std::fabs(p.z - centre.z) <= halfZ + margin;
}

bool SceneView::Bind() {
  // Reset before anything can fail, so an early return leaves bound() false and no area or name
  // from a previous scene behind.
  bound_ = false;
  areas_.clear();
  named_.clear();
  player_ = PlayerController::Instance;
  wallet_ = AssetManager::InstanceIfExists();
  staff_ = StaffManager::InstanceIfExists();
  quests_ = MainQuests::InstanceIfExists();
  task_ = Task::instance;
  signIn_ = SignIn::InstanceIfExists();
  events_ = RandomEvent::InstanceIfExists();
  blindBox_ = BlindBox::InstanceIfExists();
  // Only these four are required. Task, sign-in, events and blind box may stay null, so users of
  // those accessors have to check.
  if (!player_ || !wallet_ || !staff_ || !quests_) return false;

  for (Area* area : scene_.FindObjectsOfType<Area>(true)) {
    AreaView v;
    v.area = area;
    v.key = area->SaveKey();
    v.questOrder = QuestOrderOf(area->areaType);
    // Without a build area purchaseHalf stays 0, which KeepOut reads as no purchase pad to avoid.
    if (area->buildArea) {
      v.purchasePad = area->buildArea->transform()->Position();
      v.purchaseHalf = HalfSide(area->buildArea->gameObject());
    }
    for (int n = 0; n < 4; ++n) {
      // Pads are numbered from 0 without gaps, and the index in `pads` is the number in the name.
      // The search ends at the first missing one, so with AreaGround0 and AreaGround2 only the
      // first would be stored.
      engine::Transform* pad = area->AreaObject()->transform.Find("AreaGround" + std::to_string(n));
      if (!pad) break;
      v.pads.push_back(pad->Position());
      v.padHalf.push_back(HalfSide(pad->gameObject()));
    }
    areas_.push_back(std::move(v));
  }
  staffFigures_.clear();
  // Grids without a character are skipped here, which lets StaffHired and StaffLevels use the
  // figures without a null check.
  for (HireGrid* g : staff_->hireGrids)
    if (g && g->character) staffFigures_.push_back(g->character);
  // Positions are stored even while the circles are hidden; whether they show is asked afresh by
  // HireCircleShown and UpgradeCircleShown. A circle that moved would need another Bind.
  if (staff_->hireCircle) hireCircle_ = staff_->hireCircle->transform.Position();
  if (staff_->upgradeCircle) upgradeCircle_ = staff_->upgradeCircle->transform.Position();
  if (engine::GameObject* pad = Named("BlindBoxPad")) blindBoxPad_ = pad->transform.Position();
  bound_ = true;
  RefreshMovers();
  return true;
}

void SceneView::RefreshMovers() {
  // One look over the scene, by the tags the figures and the loose money carry.
  customers_.clear();
  thieves_.clear();
  looseMoney_.clear();
  for (const auto& o : scene_.objects()) {
    engine::GameObject* g = o.get();
    if (g->isDestroyed()) continue;
    if (g->CompareTag("Customer")) {
      if (Customer* c = g->GetComponent<Customer>(); c && g->activeInHierarchy()) customers_.emplace_back(c);
    } else if (g->CompareTag("Thief")) {
      if (Thief* t = g->GetComponent<Thief>(); t && g->activeInHierarchy()) thieves_.emplace_back(t);
    } else if (g->CompareTag("Money") && g->activeInHierarchy()) {
      looseMoney_.emplace_back(g);
    }
  }
}

// The pointer leads into the areas_ vector, so the next Bind invalidates it.
AreaView* SceneView::Find(const std::string& key) {
  for (auto& a : areas_)
    if (a.key == key) return &a;
  return nullptr;
}

AreaView* SceneView::ViewOf(const Area* area) {
  for (auto& a : areas_)
    if (a.area == area) return &a;
  return nullptr;
}

AreaState SceneView::StateOf(const AreaView& a) const {
  // The recycle can counts as built whatever its stored state says. KeepOut therefore avoids its
  // pads, and AreasBuilt has to leave it out by kind.
  if (a.area->areaType == AreaType::RecycleCan) return AreaState::Build;
  return a.area->areaData.areaState;
}

std::vector<GroundRect> SceneView::KeepOut() const {
  std::vector<GroundRect> out;
  for (const auto& a : areas_) {
    const AreaState state = StateOf(a);
    // An area blocks either its purchase pad or its built pads, never both; in any other state it
    // blocks nothing.
    if (state == AreaState::Wait && a.purchaseHalf > 0) out.push_back({a.purchasePad, a.purchaseHalf, a.purchaseHalf});
    if (state == AreaState::Build)
      for (std::size_t i = 0; i < a.pads.size(); ++i) out.push_back({a.pads[i], a.padHalf[i], a.padHalf[i]});
  }
  // Brushing a circle or the blind box opens a panel; a turn near one must not.
  constexpr float kPanelPadRoom = 0.45f;
  if (HireCircleShown()) out.push_back({hireCircle_, 1.0f, 1.0f, kPanelPadRoom});
  if (UpgradeCircleShown()) out.push_back({upgradeCircle_, 1.0f, 1.0f, kPanelPadRoom});
  out.push_back({blindBoxPad_, 0.9f, 0.9f, kPanelPadRoom});
  return out;
}

engine::Vec3 SceneView::playerPos() const { return player_ ? player_->transform()->Position() : engine::Vec3{}; }

int SceneView::money() const {
  if (!wallet_) return 0;
  // The smaller of the two counts, so money is not overstated while they differ: 500 and 380 give
  // 380.
  return std::min(wallet_->moneyCount, wallet_->showMoneyCount);
}

int SceneView::counterMoney() const {
  int total = 0;
  for (const auto& a : areas_)
    if (a.area->areaType == AreaType::CheckoutCounter && StateOf(a) == AreaState::Build)
      total += static_cast<const CheckoutCounter*>(a.area)->totalMoneyCount;
  return total;
}

bool SceneView::HireCircleShown() const { return staff_ && Shown(staff_->hireCircle); }
bool SceneView::UpgradeCircleShown() const { return staff_ && Shown(staff_->upgradeCircle); }

// Returns hidden objects too, so callers test visibility themselves. The first live match in scene
// order wins and is kept until destroyed. A miss is not remembered: an object created later is
// still found, at the price of a full scan per miss.
engine::GameObject* SceneView::Named(const std::string& name) const {
  auto it = named_.find(name);
  if (it != named_.end())
    if (engine::GameObject* g = it->second.Get(); g && !g->isDestroyed()) return g;
  for (const auto& o : scene_.objects())
    if (!o->isDestroyed() && o->name == name) {
      named_[name] = o.get();
      return o.get();
    }
  return nullptr;
}

engine::GameObject* SceneView::Button(const std::string& name) const {
  engine::GameObject* b = Named(name);
  return Shown(b) ? b : nullptr;
}

engine::GameObject* SceneView::PanelChild(const std::string& panel, const std::string& name) const {
  engine::GameObject* p = Named(panel);
  if (!Shown(p)) return nullptr;
  // The panel being shown is not enough, as a child can be switched off by itself.
  engine::Transform* c = p->transform.Find(name);
  return c && Shown(c->gameObject()) ? c->gameObject() : nullptr;
}

bool SceneView::TouchAreaShown() const {
  const engine::GameObject* area = Named("TouchArea");
  return area && area->activeInHierarchy();
}

engine::GameObject* SceneView::overlayClose() const {
  if (!engine::AdsSdk::Overlay().isShowing) return nullptr;
  return PanelChild("AdScreen", "Close");
}

std::vector<engine::GameObject*> SceneView::EventButtons() const {
  std::vector<engine::GameObject*> out;
  if (!events_ || !events_->eventBtnContent) return out;
  for (engine::Transform* c : events_->eventBtnContent->children())
    if (Shown(c->gameObject()) && c->gameObject()->GetComponent<engine::Button>()) out.push_back(c->gameObject());
  return out;
}

// Falls back to the same 23 that Pacing::questCount starts with.
int SceneView::QuestCount() const { return quests_ ? static_cast<int>(quests_->questLine.size()) : 23; }

int SceneView::QuestsClaimed() const {
  if (!quests_) return 0;
  return static_cast<int>(
      std::count(quests_->questAcquireStateList.begin(), quests_->questAcquireStateList.end(), true));
}

int SceneView::AreasBuilt() const {
  int n = 0;
  for (const auto& a : areas_)
    if (a.area->areaType != AreaType::RecycleCan && StateOf(a) == AreaState::Build) ++n;
  return n;
}

int SceneView::StaffHired() const {
  int n = 0;
  // Level 0 marks a figure that is not hired yet.
  for (const Character* c : staffFigures_)
    if (c->characterLevel > 0) ++n;
  return n;
}

int SceneView::StaffLevels() const {
  // Hiring and upgrading both raise this sum: a player at level 2 with staff at 1, 0 and 3 gives
  // 6.
  int n = player_ ? player_->characterLevel : 0;
  for (const Character* c : staffFigures_) n += c->characterLevel;
  return n;
}

}  // namespace autoplay
