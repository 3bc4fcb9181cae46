#include "scene/hud_builder.h"

#include "areas/area.h"
#include "areas/build_area.h"
#include "characters/gesture_base_controller.h"
#include "characters/gesture_controller.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/common.h"
#include "core/enums.h"
#include "core/main_manager.h"
#include "engine/camera.h"
#include "engine/input_bindings.h"
#include "progression/main_quest_gird.h"
#include "progression/main_quests.h"
#include "scene/panels_builder.h"
#include "scene/shops_builder.h"
#include "scene/ui_builder.h"
#include "scene/ui_palette.h"
#include "scene/world_builder.h"
#include "staff/employee.h"
#include "staff/hire_grid.h"
#include "staff/staff_manager.h"
#include "staff/staff_upgrade_grid.h"
#include "store/checkout_counter.h"
#include "store/rack.h"
#include "ui/bar_column.h"
#include "ui/btn_ani.h"
#include "ui/controls_section.h"
#include "ui/focus_ring_view.h"
#include "ui/fold_fit.h"
#include "ui/guide_pointer.h"
#include "ui/help.h"
#include "ui/language_btn.h"
#include "ui/move_tip.h"
#include "ui/novice.h"
#include "ui/rtl_layout.h"
#include "ui/save_notice.h"
#include "ui/setting.h"
#include "ui/tip.h"

using engine::Color;
using engine::ShapeKind;
using engine::Vec2;
using engine::Vec3;
using namespace palette;

namespace {

void BuildJoystick(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject* area = MakeRect(scene, canvas, "TouchArea", {540, 960}, {1080, 1920}, true);
  engine::GameObject* base =
      MakeImage(scene, area->transform, "Gesture", {0, -560}, {260, 260}, "joystick_base", {1, 1, 1, 0.5f});
  base->AddComponent<engine::FadeGroup>()->alpha = 0;
  engine::GameObject* knob = MakeImage(scene, base->transform, "Core", {0, 0}, {110, 110}, "joystick_knob", kWhite);
  knob->AddComponent<GestureController>();
  area->AddComponent<GestureBaseController>();
}

// A bill flying to the money counter: big enough to follow with the eye.
engine::Prefab MakeMoneyImgPrefab() {
  return [](engine::Scene& scene, engine::Transform* parent) {
    return MakeImage(scene, *parent, "MoneyImg", {0, 0}, {110, 110}, "icon_money", kWhite);
  };
}

// "+$N" over the player: bold gold with a dark outline, readable on any ground.
engine::Prefab MakeGetMoneyTextPrefab() {
  return [](engine::Scene& scene, engine::Transform* parent) {
    engine::Text* t = MakeText(scene, *parent, "GetMoneyText", {0, 0}, "", 64, kGold, {420, 90});
    t->bold = true;
    t->outlineColor = {0.25f, 0.12f, 0.02f, 1};
    return t->gameObject();
  };
}

// One floating tip: white outlined text on a dark rounded plate.
engine::Prefab MakeTipPrefab() {
  return [](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* plate =
        MakeImage(scene, *parent, "TipPlate", {0, 0}, {820, 96}, "plate", {0.16f, 0.1f, 0.16f, 0.88f});
    engine::Text* t = MakeText(scene, plate->transform, "Text", {0, 0}, "", 42, kWhite, {780, 80});
    t->outlineColor = {0, 0, 0, 0.8f};
    return plate;
  };
}

void BuildMoneyCounter(engine::Scene& scene, engine::Transform& canvas, engine::GameObject* fxParent) {
  auto* wallet = scene.CreateObject("AssetManager")->AddComponent<AssetManager>();
  engine::GameObject* counter =
      MakeImage(scene, canvas, "MoneyCounter", {540, 1820}, {380, 100}, "panel_money", {0.2f, 0.2f, 0.25f, 0.7f});
  engine::GameObject* icon =
      MakeImage(scene, counter->transform, "MoneyIcon", {-140, 0}, {80, 80}, "icon_money", {1, 0.85f, 0.2f, 1});
  wallet->moneyFlyTarPoint = &icon->transform;
  wallet->moneyText = MakeText(scene, counter->transform, "MoneyText", {30, 0}, "0", 56, kWhite, {260, 90});
  wallet->moneyImgParent = &fxParent->transform;
}

// A guide marker over a pad: a glowing disc on the pad itself, so there is no doubt
// which of two neighbouring pads it means, and a big bobbing arrow facing the camera
// above it (above the pad's label, when it has one), drawn over the world.
engine::GameObject* MakeGuideMarker(engine::Scene& scene, engine::Transform* parent, Vec3 pos, float padSize,
                                    float height) {
  engine::GameObject* marker = MakeObject(scene, "NoviceArrow", parent, pos);
  AddShape(marker, ShapeKind::Cylinder, {padSize, 0.03f, padSize}, {1, 0.85f, 0.1f, 0.7f}, {0, 0.1f, 0});
  engine::GameObject* pointer = MakeObject(scene, "Pointer", &marker->transform, {0, height, 0});
  engine::GameObject* bob = MakeWorldCanvas(scene, "Bob", &pointer->transform, {0, 0, 0});
  MakeImage(scene, bob->transform, "Arrow", {0, 0}, {150, 190}, "guide_arrow", kWhite);
  marker->SetActive(false);
  return marker;
}

void BuildNovice(HudContext& hud) {
  engine::Scene& scene = hud.scene;
  auto* novice = scene.CreateObject("Novice")->AddComponent<Novice>();
  struct Target {
    const char* area;
    const char* child;
  };
  // Pick the sunflowers, stock the rack, stand on the counter's settle pad.
  const Target targets[] = {{"SunflowerField0", "Model/AreaGround0"},
                            {"SunflowerRack0", "Model/AreaGround0"},
                            {"CheckoutCounter0", "Model/AreaGround0"}};
  for (const auto& t : targets) {
    Area* a = hud.index.FindArea(t.area);
    engine::Transform* at = a ? a->gameObject()->transform.Find(t.child) : nullptr;
    const Vec3 pos = at ? at->Position() : Vec3{};
    novice->arrows.push_back(MakeGuideMarker(scene, &novice->gameObject()->transform, pos, 1.8f, 1.6f));
  }
  // Each first spot is bought when its step comes: the field, the rack, the counter
  // (the arrow stands over the pad's price label).
  auto* guide = scene.CreateObject("GuidePointer")->AddComponent<GuidePointer>();
  for (const char* key : {"SunflowerField0", "SunflowerRack0", "CheckoutCounter0"}) {
    Area* a = hud.index.FindArea(key);
    if (!a || !a->buildArea) continue;
    guide->firstSpots.push_back(a);
    guide->buyArrows.push_back(
        MakeGuideMarker(scene, &guide->gameObject()->transform, a->buildArea->transform()->Position(), 2.8f, 2.5f));
  }
  // After the first sale, until its takings are collected: round the first loop again.
  for (const auto& t : targets) {
    Area* a = hud.index.FindArea(t.area);
    engine::Transform* at = a ? a->gameObject()->transform.Find(t.child) : nullptr;
    guide->loopArrows.push_back(
        MakeGuideMarker(scene, &guide->gameObject()->transform, at ? at->Position() : Vec3{}, 1.8f, 1.6f));
  }
  if (Area* a = hud.index.FindArea("SunflowerRack0")) guide->rack = a->gameObject()->GetComponent<Rack>();
  // Then take the takings off the counter's money pad.
  if (Area* a = hud.index.FindArea("CheckoutCounter0")) {
    guide->counter = a->gameObject()->GetComponent<CheckoutCounter>();
    if (engine::Transform* pad = a->gameObject()->transform.Find("Model/AreaGround1"))
      guide->collectArrow = MakeGuideMarker(scene, &guide->gameObject()->transform, pad->Position(), 1.8f, 1.6f);
  }
  // A marked spot off screen: an arrow at the screen's edge, on a canvas of its own
  // (never mirrored, since it points at the world), over the heads-up bars and under
  // the panels.
  engine::GameObject* edgeCanvas = MakeCanvas(scene, "GuideEdge", 5);
  guide->edgeArrow =
      MakeImage(scene, edgeCanvas->transform, "GuideEdgeArrow", {540, 960}, {120, 150}, "guide_arrow", kWhite);
  guide->edgeArrow->SetActive(false);
}

// The term of a staff row's name as a player reads it: "You" for the player's own row,
// "Employee 1", "Cashier 2" for the saved keys Employee0, Cashier1 (counted from one).
std::string StaffNameTerm(const std::string& key) {
  if (key == "Player0") return "StrYou";
  return "Str" + key.substr(0, key.size() - 1) + std::to_string(key.back() - '0' + 1);
}

void BuildStaff(HudContext& hud, engine::Transform& canvas) {
  engine::Scene& scene = hud.scene;
  auto* staff = scene.CreateObject("StaffManager")->AddComponent<StaffManager>();
  // A staff circle: a white rim round a coloured disc, raised off the floor, marked by
  // a pin in its colour standing on it (its icon in the pin's head) with its name over
  // the pin, so it reads as a place to step on and not as a button.
  auto makeCircle = [&](const std::string& name, Vec3 pos, const std::string& tag, Color color, const char* icon,
                        const std::string& label) {
    engine::GameObject* c = MakeObject(scene, name, nullptr, pos);
    AddShape(c, ShapeKind::Cylinder, {2.6f, 0.08f, 2.6f}, {1, 1, 1, 1}, {0, 0.04f, 0});
    AddShape(c, ShapeKind::Cylinder, {2.2f, 0.1f, 2.2f}, color, {0, 0.05f, 0});
    AddTriggerBox(c, {2.0f, 1.0f, 2.0f}, tag, {0, 0.5f, 0});
    engine::GameObject* lc = MakeWorldCanvas(scene, "Label", &c->transform, {0, 0.12f, 0}, kStaffLabelClearance);
    MakeImage(scene, lc->transform, "Pin", {0, 65}, {100, 130}, "label_pin", color);
    MakeImage(scene, lc->transform, "Icon", {0, 84}, {62, 62}, icon, kWhite);
    engine::Text* t = MakeWorldText(scene, &lc->transform, "Text", {0, 168, 0}, label, 44, kWhite);
    t->gameObject()->GetComponent<engine::UIRect>()->size = {280, 70};
    t->termKey = label;
    t->bold = true;
    t->outlineColor = {0, 0, 0, 0.85f};
    return c;
  };
  staff->hireCircle =
      makeCircle("HireCircle", hud.d.hireCircle, "HireCircle", {0.2f, 0.55f, 0.95f, 1}, "icon_hire", "StrHire");
  staff->upgradeCircle = makeCircle("UpgradeCircle", hud.d.upgradeCircle, "UpgradeCircle", {0.3f, 0.75f, 0.25f, 1},
                                    "icon_upgrade", "StrUpgrade");
  staff->staffCVC = MakeObject(scene, "StaffCVC", nullptr, hud.d.hireCircle + Vec3{4, 9, -6});
  staff->staffCVC->transform.LookAt(hud.d.hireCircle);
  staff->staffCVC->AddComponent<engine::VirtualCamera>()->priority = 20;
  staff->staffCVC->SetActive(false);
  engine::GameObject* fx = MakeObject(scene, "StaffUnlockEffect", &staff->hireCircle->transform, {0, 0.5f, 0});
  staff->unlockEffect = fx->AddComponent<engine::ParticleEffect>();

  staff->panelBG = MakePanelBG(scene, canvas);
  Vec2 size{940, 1300};
  staff->hirePanel = MakePanel(scene, canvas, "HirePanel", size, "StrHireTitle");
  staff->upgradePanel = MakePanel(scene, canvas, "UpgradePanel", size, "StrUpgradeTitle");
  MakeCloseButton(scene, staff->hirePanel, size, [staff] { staff->CloseBtnOnclick(); });
  MakeCloseButton(scene, staff->upgradePanel, size, [staff] { staff->CloseBtnOnclick(); });

  // Hire rows: every employee and cashier.
  std::vector<std::pair<std::string, int>> hires;
  for (const auto& e : hud.d.employees) hires.push_back({"Employee" + std::to_string(e.num), e.hirePrice});
  for (const auto& c : hud.d.cashiers) hires.push_back({"Cashier" + std::to_string(c.num), c.hirePrice});
  float y = 400;
  for (const auto& [key, price] : hires) {
    engine::GameObject* row =
        MakeImage(scene, staff->hirePanel->transform, "HireRow", {0, y}, {860, 220}, "row", {1, 1, 1, 1});
    auto* grid = row->AddComponent<HireGrid>();
    grid->character = hud.index.FindCharacter(key);
    grid->hirePrice = price;
    MakeImage(scene, row->transform, "Portrait", {-330, 0}, {150, 150},
              key.rfind("Cashier", 0) == 0 ? "icon_worker" : "icon_employee", kWhite);
    MakeTermText(scene, row->transform, "Name", {-60, 20}, StaffNameTerm(key), 44, kDark, {360, 70})->bold = true;
    grid->hireBtn = MakeButton(scene, row->transform, "HireBtn", {270, 0}, {240, 110}, "btn_green", kWhite,
                               [grid] { grid->HireBtnOnclick(); });
    MakeText(scene, grid->hireBtn->gameObject()->transform, "Price", {0, 0}, "$" + std::to_string(price), 42, kWhite,
             {220, 100});
    grid->hireImg = MakeImage(scene, row->transform, "HiredMark", {270, 0}, {110, 110}, "icon_check", kGreen);
    grid->hireImg->SetActive(false);
    staff->hireGrids.push_back(grid);
    y -= 250;
  }

  // Upgrade rows: the player and every employee.
  std::vector<std::pair<std::string, std::vector<int>>> ups;
  ups.push_back({"Player0", hud.d.playerUpgradePrices});
  for (const auto& e : hud.d.employees) ups.push_back({"Employee" + std::to_string(e.num), e.upgradePrices});
  y = 380;
  for (const auto& [key, prices] : ups) {
    engine::GameObject* row =
        MakeImage(scene, staff->upgradePanel->transform, "UpgradeRow", {0, y}, {860, 300}, "row", {1, 1, 1, 1});
    auto* grid = row->AddComponent<StaffUpgradeGrid>();
    grid->character = hud.index.FindCharacter(key);
    grid->upgradePrices.assign(prices.begin(), prices.end());
    MakeImage(scene, row->transform, "Portrait", {-330, 20}, {140, 140},
              key == "Player0" ? "icon_player" : "icon_employee", kWhite);
    MakeTermText(scene, row->transform, "Name", {-40, 110}, StaffNameTerm(key), 42, kDark, {380, 60})->bold = true;
    grid->levelText = MakeText(scene, row->transform, "Level", {-330, -100}, "Lv1", 36, kDark, {180, 50});
    grid->speedText = MakeText(scene, row->transform, "Speed", {-40, 50}, "", 34, kDark, {380, 50});
    grid->carryText = MakeText(scene, row->transform, "Carry", {-40, -5}, "", 34, kDark, {380, 50});
    grid->levelSlider = MakeSlider(scene, row->transform, "LevelSlider", {-40, -75}, {380, 30});
    grid->levelSlider->minValue = 0;
    grid->levelSlider->maxValue = 8;
    grid->upgradeBtn = MakeButton(scene, row->transform, "UpgradeBtn", {280, 0}, {220, 110}, "btn_green", kWhite,
                                  [grid] { grid->UpgradeBtnOnclick(); });
    grid->upgradePriceText =
        MakeText(scene, grid->upgradeBtn->gameObject()->transform, "Price", {0, 0}, "$0", 40, kWhite, {200, 100});
    staff->upgradeGrids.push_back(grid);
    y -= 330;
  }
}

void BuildQuests(HudContext& hud, engine::Transform& canvas, engine::Transform& leftBar) {
  engine::Scene& scene = hud.scene;
  auto* quests = scene.CreateObject("MainQuests")->AddComponent<MainQuests>();
  hud.quests = quests;
  engine::Button* btn = MakeBarButton(scene, leftBar, "QuestsBtn", {90, 1490}, "icon_quest", "StrQuestsBtn", {});
  btn->AddListener([quests] { quests->QuestsBtnOnclick(); });
  quests->questsBtn = btn->gameObject();
  quests->tipImg =
      MakeImage(scene, btn->gameObject()->transform, "TipImg", {50, 50}, {40, 40}, "dot_red", {1, 0.2f, 0.2f, 1});
  quests->tipImg->SetActive(false);
  quests->panelBG = MakePanelBG(scene, canvas);
  Vec2 size{940, 1100};
  quests->questsPanel = MakePanel(scene, canvas, "QuestsPanel", size, "StrQuestsTitle");
  quests->questsPanel->SetActive(true);  // opened by scaling alone
  MakeCloseButton(scene, quests->questsPanel, size, [quests] { quests->CloseBtnOnclick(); });
  float y = 300;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* row =
        MakeImage(scene, quests->questsPanel->transform, "QuestRow", {0, y}, {860, 260}, "row", {1, 1, 1, 1});
    auto* grid = row->AddComponent<MainQuestGird>();
    grid->num = i;
    grid->descriptionText = MakeTermText(scene, row->transform, "Description", {-100, 70}, "", 38, kDark, {600, 60});
    grid->processText = MakeText(scene, row->transform, "Process", {-100, -60}, "0/1", 34, kDark, {300, 50});
    grid->questsSlider = MakeSlider(scene, row->transform, "Slider", {-100, -10}, {560, 34});
    // The reward is money: the bill beside the number.
    MakeImage(scene, row->transform, "RewardIcon", {232, 70}, {64, 64}, "icon_money", kWhite);
    grid->rewardCountText =
        MakeText(scene, row->transform, "Reward", {332, 70}, "5", 38, {0.9f, 0.6f, 0.1f, 1}, {136, 60});
    grid->goBtn = MakeTextButton(scene, row->transform, "GoBtn", {300, -40}, {200, 100}, "StrGo", "btn_blue",
                                 {0.3f, 0.6f, 1.0f, 1}, [grid] { grid->GoBtnOnclick(); })
                      ->gameObject();
    grid->acquireBtn = MakeTextButton(scene, row->transform, "AcquireBtn", {300, -40}, {200, 100}, "StrClaim",
                                      "btn_green", kGreen, [grid] { grid->AcquireBtnOnclick(); })
                           ->gameObject();
    grid->acquireBtn->SetActive(false);
    quests->mainQuestGirdList.push_back(grid);
    y -= 300;
  }
  quests->questsCVC = scene.CreateObject("QuestsCVC");
  quests->questsCVC->AddComponent<engine::VirtualCamera>()->priority = 20;
  quests->cameraOffset = hud.d.cameraOffset * 1.15f;
  quests->questsCVC->transform.SetRotation(engine::Quat::LookRotation(-quests->cameraOffset));
  quests->questsCVC->SetActive(false);
}

// A switch: a label, the switch and its knob (the knob is the switch's first child).
engine::Button* MakeSwitch(engine::Scene& scene, engine::Transform& panel, const std::string& term, float y,
                           float labelWidth, std::function<void()> click) {
  MakeTermText(scene, panel, "Label", {-450 + labelWidth / 2, y}, term, 42, kDark, {labelWidth, 80});
  engine::Button* sw = MakeButton(scene, panel, "Switch", {310, y}, {220, 90}, "switch_on", kWhite, std::move(click));
  MakeImage(scene, sw->gameObject()->transform, "Knob", {70, 0}, {80, 80}, "knob", kWhite);
  return sw;
}

// A volume slider the pointer drags and the focus ring moves (left / right), with its
// value written on it.
engine::Slider* MakeVolumeSlider(engine::Scene& scene, engine::Transform& panel, float y, engine::Text** valueText,
                                 std::function<void(float)> changed) {
  engine::Slider* slider = MakeSlider(scene, panel, "Volume", {-10, y}, {360, 60});
  slider->minValue = 0;
  slider->maxValue = 100;
  slider->onValueChanged = std::move(changed);
  engine::GameObject* g = slider->gameObject();
  g->GetComponent<engine::UIRect>()->raycastTarget = true;
  g->AddComponent<engine::SliderDrag>();
  g->AddComponent<engine::Button>();  // takes the focus ring; a press does nothing more
  engine::Text* t = MakeText(scene, g->transform, "Value", {0, 0}, "100 %", 34, kWhite, {340, 56});
  t->bold = true;
  t->outlineColor = {0.15f, 0.1f, 0.15f, 0.9f};
  *valueText = t;
  return slider;
}

// The Controls page: each action's key on a button, beside it its gamepad button
// (walking has none: the stick and the D-pad walk), a line for refusals, Reset.
void BuildControls(engine::Scene& scene, engine::Transform& canvas, Setting* setting) {
  auto* controls = scene.CreateObject("ControlsSection")->AddComponent<ControlsSection>();
  controls->settingPanel = setting->settingPanel;
  const Vec2 size{940, 1340};
  controls->panel = MakePanel(scene, canvas, "ControlsPanel", size, "StrControls");
  MakeCloseButton(scene, controls->panel, size, [controls] { controls->CloseBtnOnclick(); });
  auto& panel = controls->panel->transform;
  constexpr float kLabelX = -235, kKeyX = 130, kPadX = 345;
  float y = size.y / 2 - 175;
  MakeTermText(scene, panel, "KeyboardHeader", {kKeyX, y}, "StrKeyboard", 34, kDark, {250, 60});
  MakeTermText(scene, panel, "GamepadHeader", {kPadX, y}, "StrGamepad", 34, kDark, {160, 60});
  y -= 85;
  for (int i = 0; i < engine::kInputActionCount; ++i, y -= 105) {
    const auto action = static_cast<engine::InputAction>(i);
    const auto index = static_cast<std::size_t>(i);
    MakeTermText(scene, panel, "Label", {kLabelX, y}, ControlsSection::TermOf(action), 40, kDark, {420, 80});
    engine::Button* key = MakeButton(scene, panel, "KeyBtn", {kKeyX, y}, {250, 90}, "row", {0.95f, 0.9f, 0.8f, 1},
                                     [controls, action] { controls->KeyBtnOnclick(action); });
    controls->keyTexts[index] = MakeText(scene, key->gameObject()->transform, "Key", {0, 0}, "", 38, kDark, {234, 80});
    if (!engine::InputBindings::HasPadButton(action)) continue;
    engine::Button* pad = MakeButton(scene, panel, "PadBtn", {kPadX, y}, {160, 90}, "row", {0.88f, 0.9f, 0.98f, 1},
                                     [controls, action] { controls->PadBtnOnclick(action); });
    controls->padTexts[index] = MakeText(scene, pad->gameObject()->transform, "Pad", {0, 0}, "", 38, kDark, {146, 80});
  }
  controls->messageText = MakeText(scene, panel, "Message", {0, y}, "", 36, {0.75f, 0.15f, 0.1f, 1}, {860, 80});
  MakeTextButton(scene, panel, "ResetBtn", {0, y - 110}, {420, 100}, "StrReset", "btn_green", kGreen,
                 [controls] { controls->ResetBtnOnclick(); });
  controls->panel->SetActive(false);
  controls->Refresh();
}

void BuildSettings(HudContext& hud, engine::Transform& leftBar) {
  engine::Scene& scene = hud.scene;
  engine::GameObject* canvasObj = MakeCanvas(scene, "SettingCanvas", 20);
  auto* setting = scene.CreateObject("Setting")->AddComponent<Setting>();
  setting->panelCanvas = canvasObj->GetComponent<engine::Canvas>();
  setting->panelCanvas->SetEnabled(false);
  engine::Button* btn = MakeBarButton(scene, leftBar, "SettingBtn", {90, 1660}, "icon_setting", "StrSettingBtn", {});
  btn->AddListener([setting] { setting->SettingBtnOnclick(); });
  auto& canvas = canvasObj->transform;
  setting->bg = MakePanelBG(scene, canvas);
  // Tall enough for the switches, the volumes, the text size, the Controls button and
  // the open language list of two columns; with the list shut it folds to everything
  // above the list (FoldFit below).
  Vec2 size{940, 1580};
  const float top = size.y / 2;
  setting->settingPanel = MakePanel(scene, canvas, "SettingPanel", size, "StrSettingTitle");
  setting->settingPanel->SetActive(true);
  MakeCloseButton(scene, setting->settingPanel, size, [setting] { setting->SettingCloseBtnOnclick(); });
  auto& panel = setting->settingPanel->transform;
  // Rows from the top: music and sound with their volumes beside the switch.
  setting->musicBtn = MakeSwitch(scene, panel, "StrMusic", top - 200, 240, [setting] { setting->MusicBtnOnclick(); });
  setting->musicSlider = MakeVolumeSlider(scene, panel, top - 200, &setting->musicVolumeText,
                                          [setting](float v) { setting->MusicVolumeChanged(v); });
  setting->soundBtn = MakeSwitch(scene, panel, "StrSound", top - 305, 240, [setting] { setting->SoundBtnOnclick(); });
  setting->soundSlider = MakeVolumeSlider(scene, panel, top - 305, &setting->soundVolumeText,
                                          [setting](float v) { setting->SoundVolumeChanged(v); });
  setting->vibrationBtn =
      MakeSwitch(scene, panel, "StrVibration", top - 410, 620, [setting] { setting->VibrationBtnOnclick(); });
  setting->reduceMotionBtn =
      MakeSwitch(scene, panel, "StrReduceMotion", top - 515, 620, [setting] { setting->ReduceMotionBtnOnclick(); });
  MakeTermText(scene, panel, "Label", {-140, top - 620}, "StrTextSize", 42, kDark, {620, 80});
  engine::Button* textSize = MakeButton(scene, panel, "TextSizeBtn", {310, top - 620}, {220, 90}, "row",
                                        {0.95f, 0.9f, 0.8f, 1}, [setting] { setting->TextSizeBtnOnclick(); });
  setting->textSizeText =
      MakeText(scene, textSize->gameObject()->transform, "Size", {0, 0}, "100 %", 40, kDark, {200, 80});
  MakeTextButton(scene, panel, "ControlsBtn", {0, top - 730}, {820, 100}, "StrControls", "btn_green", kGreen, {})
      ->AddListener([] {
        if (ControlsSection* c = ControlsSection::InstanceIfExists()) c->ControlsBtnOnclick();
      });
  const float headerY = top - 845;
  engine::Button* header = MakeButton(scene, panel, "LanguageHeader", {0, headerY}, {820, 100}, "row",
                                      {0.95f, 0.9f, 0.8f, 1}, [setting] { setting->LanguageBtnOnclick(); });
  MakeTermText(scene, header->gameObject()->transform, "Label", {-60, 0}, "StrLanguage", 40, kDark, {560, 80});
  engine::GameObject* arrow =
      MakeImage(scene, header->gameObject()->transform, "Arrow", {350, 0}, {60, 60}, "arrow_down", kDark);
  arrow->transform.SetLocalScale({1, -1, 1});
  setting->languageArrowTrans = &arrow->transform;
  // The thirteen entries in two columns of seven: all of them inside the panel.
  engine::GameObject* content = MakeRect(scene, panel, "LanguageContent", {0, headerY - 60}, {820, 10});
  content->transform.SetLocalScale({1, 0, 1});
  setting->languageBtnContentTrans = &content->transform;
  // Everything is laid out for the open height and hangs from the panel's top edge.
  auto* fit = setting->settingPanel->AddComponent<FoldFit>();
  fit->list = &content->transform;
  fit->openHeight = size.y;
  fit->closedHeight = top - headerY + 100;  // everything down to the list's header
  // The thirteen languages, each named in its own language.
  static const char* kNames[13] = {"English",          "简体中文", "繁體中文", "Русский",   "Deutsch",
                                   "Français",         "Español",  "العربية",  "Português", "日本語",
                                   "Bahasa Indonesia", "한국어",   "हिन्दी"};
  for (int i = 0; i < kLanguageCount; ++i) {
    const float xx = i % 2 == 0 ? -207.0f : 207.0f;
    const float yy = -50.0f - 96.0f * static_cast<float>(i / 2);
    engine::GameObject* entry =
        MakeImage(scene, content->transform, "Language", {xx, yy}, {400, 84}, "row_light", {1, 1, 1, 1}, true);
    auto* lb = entry->AddComponent<LanguageBtn>();
    lb->language = static_cast<Language>(i);
    lb->languageText = MakeText(scene, entry->transform, "Name", {0, 0}, kNames[i], 38, kDark, {380, 70});
    entry->AddComponent<engine::Button>()->AddListener([lb] { lb->LanguageBtnOnclick(); });
    setting->languageBtns.push_back(lb);
  }
  setting->settingPanel->SetActive(true);
  BuildControls(scene, canvas, setting);
}

void BuildHelp(HudContext& hud, engine::Transform& canvas, engine::Transform& leftBar) {
  engine::Scene& scene = hud.scene;
  auto* help = scene.CreateObject("Help")->AddComponent<Help>();
  engine::Button* btn = MakeBarButton(scene, leftBar, "HelpBtn", {90, 980}, "icon_help", "StrHelpBtn", {});
  btn->AddListener([help] { help->HelpBtnOnclick(); });
  help->panelBG = MakePanelBG(scene, canvas);
  Vec2 size{900, 1100};
  help->helpPanel = MakePanel(scene, canvas, "HelpPanel", size, "StrHelpTitle");
  MakeCloseButton(scene, help->helpPanel, size, [help] { help->CloseBtnOnclick(); });
  for (int i = 0; i < 5; ++i)
    MakeTermText(scene, help->helpPanel->transform, "Line", {0, 320.0f - 150.0f * static_cast<float>(i)},
                 "StrHelp" + std::to_string(i), 36, kDark, {800, 140});
}

}  // namespace

void BuildHud(HudContext& hud) {
  engine::Scene& scene = hud.scene;
  // The joystick has a canvas of its own, under the heads-up one: it follows the finger
  // and never mirrors.
  engine::GameObject* stick = MakeCanvas(scene, "Joystick", -1);
  BuildJoystick(scene, stick->transform);
  engine::GameObject* canvas = MakeCanvas(scene, "HUD", 0);
  hud.hudCanvas = canvas;

  engine::GameObject* leftBar = MakeRect(scene, canvas->transform, "LeftBar", {0, 0}, {10, 10});
  engine::GameObject* rightBar = MakeRect(scene, canvas->transform, "RightBar", {0, 0}, {10, 10});
  hud.main->leftBar = &leftBar->transform;
  hud.main->rightBar = &rightBar->transform;
  engine::GameObject* startup = MakeRect(scene, canvas->transform, "StartupButton", {-500, -500}, {1, 1});
  hud.main->button = startup->AddComponent<engine::Button>();

  auto* moveTip = MakeTermText(scene, canvas->transform, "MoveTip", {540, 260}, "StrMoveTip", 44, kWhite, {800, 80});
  moveTip->outlineColor = {0, 0, 0, 0.7f};
  moveTip->gameObject()->AddComponent<MoveTip>();

  engine::GameObject* panels = MakeCanvas(scene, "Panels", 10);
  hud.panelCanvas = panels;
  // The money counter and the money that flies to it sit above every panel and its
  // dimming, so a reward is seen landing. The flights start at the screen's middle,
  // where the player (and the counter being collected) stands.
  engine::GameObject* effects = MakeCanvas(scene, "Effects", 30);
  engine::GameObject* fx = MakeRect(scene, effects->transform, "MoneyFX", {540, 960}, {10, 10});
  BuildMoneyCounter(scene, effects->transform, fx);
  if (Common* common = Common::InstanceIfExists()) {
    common->moneyImgTemplate = MakeMoneyImgPrefab();
    common->getMoneyTextTemplate = MakeGetMoneyTextPrefab();
  }

  // The guide teaches the first shop's loop (sunflowers to the rack to the counter); a
  // shop opened from another is reached by a player who has played that loop, and
  // its first spots are others, so it has no guide pointing at them.
  if (hud.d.openPrice == 0) BuildNovice(hud);
  BuildStaff(hud, panels->transform);
  BuildQuests(hud, panels->transform, leftBar->transform);
  BuildSettings(hud, leftBar->transform);
  BuildHelp(hud, panels->transform, leftBar->transform);
  BuildProgressionPanels(hud, panels->transform, leftBar->transform, rightBar->transform);
  BuildShops(hud, panels->transform, leftBar->transform);
  // The left bar's buttons in one column: those under a button that goes move up.
  leftBar->AddComponent<BarColumn>()->TakeChildrenByHeight();

  // Right to left in Arabic: the heads-up canvas, the panels, the settings and the
  // money counter (its icon after the digits; the flying bills follow it there).
  auto* rtl = scene.CreateObject("RtlLayout")->AddComponent<RtlLayout>();
  for (const char* name : {"HUD", "Panels", "SettingCanvas", "Effects"})
    for (engine::Canvas* c : scene.FindObjectsOfType<engine::Canvas>(true))
      if (c->gameObject()->name == name) rtl->canvases.push_back(c);

  // Tips float above everything, panels included.
  engine::GameObject* tips = MakeCanvas(scene, "Tips", 40);
  auto* tip = scene.CreateObject("Tip", &tips->transform)->AddComponent<Tip>();
  tip->transform()->SetLocalPosition({540, 1150, 0});
  tip->tipTemplate = MakeTipPrefab();

  // Under the money counter, over everything: the progress of this run is not saved.
  auto* notice = scene.CreateObject("SaveNotice", &tips->transform)->AddComponent<SaveNotice>();
  notice->plate = MakeImage(scene, tips->transform, "SaveNoticePlate", {540, 1690}, {1020, 130}, "plate",
                            {0.45f, 0.08f, 0.06f, 0.92f});
  notice->text = MakeText(scene, notice->plate->transform, "Text", {0, 0}, "", 32, kWhite, {980, 120});
  notice->text->outlineColor = {0, 0, 0, 0.8f};
  notice->plate->SetActive(false);

  // The keyboard / gamepad focus ring, over everything; never hit by the pointer.
  engine::GameObject* focus = MakeCanvas(scene, "Focus", 200);
  auto* ring = focus->AddComponent<FocusRingView>();
  static const char* kSides[4] = {"Top", "Bottom", "Left", "Right"};
  for (std::size_t i = 0; i < 4; ++i) {
    ring->edges[i] = MakeImage(scene, focus->transform, std::string("FocusEdge") + kSides[i], {0, 0}, {10, 10},
                               "focus_edge", kWhite);
    ring->edges[i]->SetActive(false);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    ring->bars[i] =
        MakeImage(scene, focus->transform, std::string("FocusRing") + kSides[i], {0, 0}, {10, 10}, "focus_bar", kWhite);
    ring->bars[i]->SetActive(false);
  }
}
