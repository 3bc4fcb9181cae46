// SceneView: what the autoplay player reads off the screen of Scene1 — the areas
// with their state, price and pads, the piles, the customers, thieves and loose
// money, the staff circles and the buttons of the side bars and panels. It only
// looks: it keeps pointers to what it found and never changes a thing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Scene;
}
class Area;
class Character;
class CheckoutCounter;
class Customer;
class Thief;
class PlayerController;
class AssetManager;
class StaffManager;
class HireGrid;
class StaffUpgradeGrid;
class MainQuests;
class Task;
class SignIn;
class RandomEvent;
class BlindBox;

namespace autoplay {

// A rectangle on the ground (x, z) that the walk keeps out of.
struct GroundRect {
  engine::Vec3 centre;
  float halfX = 0, halfZ = 0;
  float extra = 0;  // more room kept: pads that open a panel are never brushed
  bool Contains(const engine::Vec3& p, float margin = 0) const;
};

struct AreaView {
  Area* area = nullptr;
  std::string key;                 // "SunflowerField0", ...
  engine::Vec3 purchasePad;        // centre of the purchase pad
  float purchaseHalf = 0;          // half its side
  std::vector<engine::Vec3> pads;  // the built area's pads by number
  std::vector<float> padHalf;      // half the side of each pad
  int questOrder = 99;             // where the quest line first asks for this kind
};

class SceneView {
 public:
  explicit SceneView(engine::Scene& scene) : scene_(scene) {}

  // Finds everything once the game scene is up; false while it is not there yet.
  bool Bind();
  bool bound() const { return bound_; }
  void Unbind() { bound_ = false; }
  // Looks again for the figures that come and go (customers, thieves, loose money).
  void RefreshMovers();

  // ---- the map ----
  std::vector<AreaView>& areas() { return areas_; }
  AreaView* Find(const std::string& key);
  AreaView* ViewOf(const Area* area);
  AreaState StateOf(const AreaView& a) const;
  // The ground the walk should not cross: active pads and circles, and a purchase
  // pad that is on show.
  std::vector<GroundRect> KeepOut() const;

  // ---- figures ----
  PlayerController* player() const { return player_; }
  engine::Vec3 playerPos() const;
  // The figures still in the scene since the last look.
  std::vector<Customer*> customers() const;
  std::vector<Thief*> thieves() const;
  std::vector<engine::GameObject*> looseMoney() const;

  // ---- money ----
  // The amount on the money counter (what a payment can draw on).
  int money() const;
  // Money lying on the counters.
  int counterMoney() const;

  // ---- staff ----
  StaffManager* staff() const { return staff_; }
  bool HireCircleShown() const;
  bool UpgradeCircleShown() const;
  engine::Vec3 hireCircle() const { return hireCircle_; }
  engine::Vec3 upgradeCircle() const { return upgradeCircle_; }
  engine::Vec3 blindBoxPad() const { return blindBoxPad_; }

  // ---- panels and buttons ----
  MainQuests* quests() const { return quests_; }
  Task* task() const { return task_; }
  SignIn* signIn() const { return signIn_; }
  RandomEvent* events() const { return events_; }
  BlindBox* blindBox() const { return blindBox_; }
  engine::GameObject* Button(const std::string& name) const;  // a side-bar or HUD button by name
  // The child `name` of the shown panel object `panel`, when both are shown.
  engine::GameObject* PanelChild(const std::string& panel, const std::string& name) const;
  engine::GameObject* overlayClose() const;  // the close button of a rewarded ad on screen
  // The joystick's touch area is there (a camera shot takes it away).
  bool TouchAreaShown() const;
  // The event buttons popped up in the heads-up strip.
  std::vector<engine::GameObject*> EventButtons() const;

  // ---- counting (for the reports) ----
  int QuestsClaimed() const;
  int QuestCount() const;  // the quests of this shop's line
  int AreasBuilt() const;
  int StaffHired() const;   // employees and cashiers hired
  int StaffLevels() const;  // the sum of the levels of the player and the staff
  int CustomersServed() const { return customersServed_; }
  void CountServed(int n) { customersServed_ += n; }

 private:
  // An object by name, looked up once and then kept while it lives.
  engine::GameObject* Named(const std::string& name) const;
  engine::Scene& scene_;
  mutable std::map<std::string, engine::WeakRef<engine::GameObject>> named_;
  bool bound_ = false;
  std::vector<AreaView> areas_;
  PlayerController* player_ = nullptr;
  AssetManager* wallet_ = nullptr;
  StaffManager* staff_ = nullptr;
  MainQuests* quests_ = nullptr;
  Task* task_ = nullptr;
  SignIn* signIn_ = nullptr;
  RandomEvent* events_ = nullptr;
  BlindBox* blindBox_ = nullptr;
  std::vector<Character*> staffFigures_;
  engine::Vec3 hireCircle_, upgradeCircle_, blindBoxPad_;
  std::vector<engine::WeakRef<Customer>> customers_;
  std::vector<engine::WeakRef<Thief>> thieves_;
  std::vector<engine::WeakRef<engine::GameObject>> looseMoney_;
  int customersServed_ = 0;
};

}  // namespace autoplay
