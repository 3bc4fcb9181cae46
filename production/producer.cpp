/*
 * Runs a timed conversion loop from the input piles to the output pile. Goods pushed from a hand
 * fly to their places, and each landing calls StartProduce. Produce consumes one good per input
 * and sets a timer; EndCycle adds the product, then chains into the next cycle or goes idle.
 * Taking products also calls StartProduce, because a full output stalls the loop, and isProduce
 * keeps a single cycle running. Pile sizes are copied into areaData and saved, and Ini rebuilds
 * the piles from those counts.
 */
#include "production/producer.h"

#include <algorithm>
#include <string>

#include "areas/area_ui.h"
#include "characters/player_controller.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/pool_manager.h"
#include "staff/employee.h"

namespace {

constexpr int kInputPad = 0;
constexpr int kOutputPad = 1;

bool IsPlayer(const Character* character) { return character && character->characterType == CharacterType::Player; }

// The pool a newly made good is asked for. Wool, corn flour and bread are asked for
// under names of their own, so they form pools apart from the goods of those kinds
// that piles rebuild at start or that come back from elsewhere.
std::string NewGoodPoolName(ItemType type) {
  switch (type) {
    case ItemType::Wool:
      return "wool";
    case ItemType::CornFlour:
      return "cornFlour";
    case ItemType::Bread:
      return "bread";
    default:
      return std::string(ToString(type));
  }
}

// A good of `type` from the pool under `name`, parented to `place` at local zero with
// `rotation`.
Item* PlaceFromPool(ItemType type, const std::string& name, engine::Transform* place, const engine::Vec3& rotation) {
  Common* common = Common::Instance();
  PoolManager* pool = PoolManager::Get();
  if (!common || !pool || !place) return nullptr;
  engine::GameObject* obj = pool->GetObj(common->ItemTemplate(type), name);
  obj->transform.SetParent(place, true);
  obj->transform.SetLocalPosition(engine::Vec3{});
  obj->transform.SetLocalEulerAngles(rotation);
  return obj->GetComponent<Item>();
}

// Rebuilds a pile with `count` goods; a saved count outside 0..places is pulled back
// into range so a damaged record cannot address a place that does not exist.
std::int32_t RestorePile(Producer::Pile& pile, ItemType type, std::int32_t count, const engine::Vec3& rotation) {
  const auto places = static_cast<std::int32_t>(pile.pointArray.size());
  // With 10 places, a saved 12 becomes 10 and a saved -3 becomes 0.
  count = std::clamp<std::int32_t>(count, 0, places);
  for (std::int32_t k = 0; k < count; ++k)
    if (Item* item =
            PlaceFromPool(type, std::string(ToString(type)), pile.pointArray[static_cast<std::size_t>(k)], rotation))
      pile.stack.push_back(item);
  return static_cast<std::int32_t>(pile.stack.size());
}

}  // namespace

void Producer::Start() {
  // Must come before Ini, which may start a cycle: CanProduce compares the output with this
  // capacity, and a capacity of 0 refuses to produce.
  maxItemCount = static_cast<std::int32_t>(inputPiles[0].pointArray.size());
  Ini();
}

void Producer::Enter(int areaGroundNum, Character* character) {
  if (!character) return;
  if (areaGroundNum == kOutputPad) {
    if (IsPlayer(character)) isPlayerGetStay = true;
    GetItem(character);
  } else if (areaGroundNum == kInputPad) {
    if (IsPlayer(character)) {
      isPlayerPushStay = true;
      if (kind_.labelOnContact)
        for (AreaUI* label : inputLabels)
          if (label) label->Enter();
    }
    PushItem(character);
  }
}

void Producer::Exit(int areaGroundNum, Character* character) {
  if (!IsPlayer(character)) return;
  if (areaGroundNum == kOutputPad) {
    isPlayerGetStay = false;
  } else if (areaGroundNum == kInputPad) {
    isPlayerPushStay = false;
    if (kind_.labelOnContact)
      for (AreaUI* label : inputLabels)
        if (label) label->Exit();
  }
}

void Producer::EmployeeGetItem(Employee* employee) { GetItem(employee); }

void Producer::EmployeePushItem(Employee* employee) { PushItem(employee); }

void Producer::GetRawArrayList(Employee* employee) {
  if (!employee) return;
  for (Area* area : rawAreaArray)
    if (area && area->areaData.areaState == AreaState::Build) employee->tarRawAreaList.push_back(area);
}

// Stays true when the piles are full; PushItem then moves nothing.
bool Producer::isPutable() { return areaData.areaState == AreaState::Build; }

bool Producer::isObtainable() { return areaData.areaState == AreaState::Build && !outputPile.stack.empty(); }

// maxItemCount comes from input pile 0, so pile 1 can differ from it: at a capacity of 10, a pile
// with 6 places is full at 6 and one with 12 places at 10.
bool Producer::InputFull(std::size_t i) const {
  const Pile& pile = inputPiles[i];
  // A pile with fewer places than the capacity is full when its places are.
  return static_cast<std::int32_t>(pile.stack.size()) >= maxItemCount || pile.stack.size() >= pile.pointArray.size();
}

bool Producer::CanProduce() const {
  // Loops over the declared inputs, not the array of two: a producer with one input leaves the
  // second pile empty, and that would block it.
  for (std::size_t i = 0; i < kind_.inputs.size(); ++i)
    if (inputPiles[i].stack.empty()) return false;
  return static_cast<std::int32_t>(outputPile.stack.size()) < maxItemCount &&
         outputPile.stack.size() < outputPile.pointArray.size();
}

void Producer::SavePileCounts() {
  areaData.pushCount = static_cast<std::int32_t>(inputPiles[0].stack.size());
  if (kind_.inputs.size() > 1) areaData.pushCount1 = static_cast<std::int32_t>(inputPiles[1].stack.size());
  SaveAreaData();
}

void Producer::PushItem(Character* character) {
  if (!character) return;
  bool moved = false;
  auto& hand = character->handItemList;
  // One pass per input good over the hand as the previous pass left it.
  for (std::size_t i = 0; i < kind_.inputs.size(); ++i) {
    const Input& input = kind_.inputs[i];
    Pile& pile = inputPiles[i];
    // Going down keeps the lower indexes valid after an erase. Goods of other kinds are skipped
    // and do not end the pass: from a hand of corn, wool, corn, both corns go to a corn pile with
    // room for two.
    for (int h = static_cast<int>(hand.size()) - 1; h >= 0; --h) {
      Item* item = hand[static_cast<std::size_t>(h)];
      if (!item || item->itemType != input.good) continue;
      if (InputFull(i)) break;
      // Read before push_back: with 3 goods in the pile the new one goes to point 3, the first
      // free place. From the push on it counts as part of the pile, though it is still flying.
      engine::Transform* place = pile.pointArray[pile.stack.size()];
      hand.erase(hand.begin() + h);
      pile.stack.push_back(item);
      CommonUnit::FlyTo(item->transform(), place, input.deliveredRotation).OnComplete([this] { StartProduce(); });
      if (input.scaleToOne) item->transform()->SetLocalScale(engine::Vec3::One());
      moved = true;
    }
  }
  if (!moved) return;
  UpdatePushItemText();
  character->Sort();
  SavePileCounts();
}

void Producer::GetItem(Character* character) {
  if (!character || outputPile.stack.empty()) return;
  // Past this line at least one good moves, so the hook is not raised for an empty take.
  if (kind_.raiseGetItemHook && character->HandFull()) return;
  // Fixed before the loop; each pass pops one good, so back() is not called on an empty stack.
  const std::size_t available = outputPile.stack.size();
  for (std::size_t k = 0; k < available && !character->HandFull(); ++k) {
    Item* item = outputPile.stack.back();
    outputPile.stack.pop_back();
    character->AddToHand(item);
    StartProduce();  // a freed place may restart a stalled cycle
  }
  if (kind_.raiseGetItemHook) character->GetItem();
  // A cycle started inside the loop saves the record with the old getCount, so this later save is
  // the one that stores the new count.
  areaData.getCount = static_cast<std::int32_t>(outputPile.stack.size());
  SaveAreaData();
}

void Producer::StartProduce() {
  if (isProduce || !CanProduce()) return;
  isProduce = true;
  SwitchWorking(true);
  Produce();
}

void Producer::Produce() {
  // Every input is checked before one is consumed, so a missing second good does not cost the
  // first.
  for (std::size_t i = 0; i < kind_.inputs.size(); ++i) {
    if (inputPiles[i].stack.empty()) {
      isProduce = false;
      SwitchWorking(false);
      return;
    }
  }
  for (std::size_t i = 0; i < kind_.inputs.size(); ++i) {
    Item* item = inputPiles[i].stack.back();
    inputPiles[i].stack.pop_back();
    ConsumeGood(item);
  }
  PlayerController* player = PlayerController::Instance;
  // Refilling after the consumption uses the place just freed: a pile at 10 of 10 drops to 9 and
  // can take one more from the hand.
  if (kind_.refill == Refill::AtCycleStart && isPlayerPushStay && player) {
    PushItem(player);
    player->UpdateCarryState();
  }
  SavePileCounts();
  UpdatePushItemText();
  // Never cancelled: a cycle that runs when the player leaves or the game pauses just waits.
  CommonUnit::Delay(this, kind_.cycleDur, [this] { EndCycle(); });
}

void Producer::EndCycle() {
  if (outputPile.stack.size() < outputPile.pointArray.size())
    if (Item* product = PlaceFromPool(kind_.output, NewGoodPoolName(kind_.output),
                                      outputPile.pointArray[outputPile.stack.size()], engine::Vec3{}))
      outputPile.stack.push_back(product);
  areaData.getCount = static_cast<std::int32_t>(outputPile.stack.size());
  SaveAreaData();

  // isProduce is still true here, so the next cycle goes straight to Produce; StartProduce would
  // return at its guard.
  if (CanProduce()) {
    Produce();
  } else {
    isProduce = false;
    SwitchWorking(false);
  }

  PlayerController* player = PlayerController::Instance;
  if (!player) return;
  // Comes after the decision to go on or stop: if the output was full at 10, production has just
  // stopped, and taking goods calls StartProduce, which can start it again.
  if (isPlayerGetStay) {
    GetItem(player);
    player->UpdateCarryState();
  }
  // A cycle begun just before has already consumed its goods, so the hand can fill those places
  // too.
  if (kind_.refill == Refill::AtCycleEnd && isPlayerPushStay) {
    PushItem(player);
    player->UpdateCarryState();
  }
}

void Producer::ConsumeGood(Item* item) {
  if (PoolManager* pool = PoolManager::Get()) pool->PushObj(item->gameObject());
}

void Producer::UpdatePushItemText() {
  for (std::size_t i = 0; i < kind_.inputs.size(); ++i)
    if (AreaUI* label = inputLabels[i])
      label->UpdatePushItemText(std::to_string(inputPiles[i].stack.size()) + "/" + std::to_string(maxItemCount));
}

void Producer::Ini() {
  switch (areaData.areaState) {
    case AreaState::Build: {
      ShowBuildState();
      areaData.pushCount =
          RestorePile(inputPiles[0], kind_.inputs[0].good, areaData.pushCount, kind_.inputs[0].restoredRotation);
      if (kind_.inputs.size() > 1)
        areaData.pushCount1 =
            RestorePile(inputPiles[1], kind_.inputs[1].good, areaData.pushCount1, kind_.inputs[1].restoredRotation);
      areaData.getCount = RestorePile(outputPile, kind_.output, areaData.getCount, engine::Vec3{});
      // Needs all piles restored first: it tests them, and Produce saves the input counts.
      StartProduce();
      UpdatePushItemText();
      RunOnBuiltList();
      if (Common* common = Common::Instance()) common->UnlockItem(kind_.output);
      break;
    }
    case AreaState::Wait:
      ShowWaitState();
      break;
    case AreaState::Hide:
      ShowHideState();
      break;
  }
}
