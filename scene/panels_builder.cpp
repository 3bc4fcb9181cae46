#include "scene/panels_builder.h"

#include <algorithm>

#include "ads/ad_network_manager.h"
#include "ads/ads_manager.h"
#include "ads/main_ui_state.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "progression/blind_box.h"
#include "progression/box_lid.h"
#include "progression/day_btn.h"
#include "progression/money_man.h"
#include "progression/offline.h"
#include "progression/random_event.h"
#include "progression/random_event_btn.h"
#include "progression/random_event_effect_grid.h"
#include "progression/sign_in.h"
#include "progression/task.h"
#include "progression/task_grid.h"
#include "scene/ui_builder.h"
#include "scene/ui_palette.h"
#include "scene/world_builder.h"
#include "ui/btn_ani.h"
#include "ui/event_strip_place.h"
#include "ui/stack_layout.h"

using engine::Color;
using engine::ShapeKind;
using engine::Vec2;
using engine::Vec3;
using namespace palette;

namespace {

// The hourglass shown while an ad button's ad is still loading, at `at` on the button.
engine::GameObject* WaitMark(engine::Scene& scene, engine::Transform& button, Vec2 at, float size = 70) {
  engine::GameObject* w = MakeImage(scene, button, "ADWaitImg", at, {size, size}, "icon_wait", {1, 1, 1, 0.9f});
  w->SetActive(false);
  return w;
}

// On an ad button ("btn_ad") the hourglass covers the television in its top left
// corner, clear of the label in the middle.
engine::GameObject* WaitMark(engine::Scene& scene, engine::Transform& adButton) {
  const auto* rect = adButton.gameObject()->GetComponent<engine::UIRect>();
  const Vec2 size = rect ? rect->size : Vec2{200, 100};
  return WaitMark(scene, adButton, {-0.42f * size.x, 0.29f * size.y}, std::min(70.0f, 0.3f * size.x));
}

void BuildTasks(engine::Scene& scene, engine::Transform& canvas, engine::Transform& leftBar) {
  auto* task = scene.CreateObject("Task")->AddComponent<Task>();
  engine::Button* btn = MakeBarButton(scene, leftBar, "TaskBtn", {90, 1320}, "icon_task", "StrTaskBtn",
                                      [task] { task->TaskBtnOnclick(); });
  task->taskBtn = btn->gameObject();
  task->tipImg =
      MakeImage(scene, btn->gameObject()->transform, "TipImg", {50, 50}, {40, 40}, "dot_red", {1, 0.2f, 0.2f, 1});
  task->tipImg->SetActive(false);
  task->panelBG = MakePanelBG(scene, canvas);
  Vec2 size{940, 1100};
  // The panel flies in from its button to its own local origin: a holder at the
  // screen's centre makes that origin the centre.
  engine::GameObject* holder = MakeRect(scene, canvas, "TaskPanelHolder", {540, 960}, {10, 10});
  task->taskPanel = MakePanel(scene, holder->transform, "TaskPanel", size, "StrTaskTitle");
  task->taskPanel->transform.SetLocalPosition({0, 0, 0});
  MakeCloseButton(scene, task->taskPanel, size, [task] { task->TaskCloseBtnOnclick(); });
  float y = 300;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* row =
        MakeImage(scene, task->taskPanel->transform, "TaskRow", {0, y}, {860, 260}, "row", kWhite);
    auto* grid = row->AddComponent<TaskGrid>();
    grid->taskContentText = MakeTermText(scene, row->transform, "Content", {-100, 70}, "", 36, kDark, {600, 60});
    grid->taskProcessText = MakeText(scene, row->transform, "Process", {-140, -60}, "0 / 0", 34, kDark, {300, 50});
    // The slider leaves the skip button room for a long word beside its television.
    grid->taskSlider = MakeSlider(scene, row->transform, "Slider", {-140, -10}, {480, 34});
    // The reward is money: the bill beside the count.
    MakeImage(scene, row->transform, "RewardIcon", {232, 70}, {64, 64}, "icon_money", kWhite);
    grid->rewardCountText = MakeText(scene, row->transform, "Reward", {340, 70}, "x40", 38, kGold, {150, 60});
    engine::Button* skip = MakeTextButton(scene, row->transform, "SkipBtn", {270, -40}, {300, 100}, "StrSkip", "btn_ad",
                                          kBlue, [grid] { grid->SkipBtnOnclick(); });
    grid->skipBtn = skip->gameObject();
    grid->ADWaitImg = WaitMark(scene, skip->gameObject()->transform);
    grid->acquireBtn = MakeTextButton(scene, row->transform, "AcquireBtn", {270, -40}, {300, 100}, "StrClaim",
                                      "btn_green", kGreen, [grid] { grid->AcquireBtnOnclick(); })
                           ->gameObject();
    grid->acquireBtn->SetActive(false);
    task->taskGrids.push_back(grid);
    y -= 300;
  }
}

void BuildSignIn(HudContext& hud, engine::Transform& canvas, engine::Transform& leftBar) {
  engine::Scene& scene = hud.scene;
  // The sign-in object is the panel root that flies in from its button.
  // The dimmed background goes first so the panel is drawn over it.
  engine::GameObject* bg = MakePanelBG(scene, canvas);
  engine::GameObject* root = MakeRect(scene, canvas, "SignIn", {0, 0}, {10, 10});
  auto* sign = root->AddComponent<SignIn>();
  sign->pangelBG = bg;
  sign->rewardCountList.assign(hud.d.signInRewards.begin(), hud.d.signInRewards.end());
  engine::Button* btn = MakeBarButton(scene, leftBar, "SignInBtn", {90, 1150}, "icon_calendar", "StrSignInBtn",
                                      [sign] { sign->SignInBtnOnclick(); });
  sign->signInBtn = btn->gameObject();
  sign->tipImg =
      MakeImage(scene, btn->gameObject()->transform, "TipImg", {50, 50}, {40, 40}, "dot_red", {1, 0.2f, 0.2f, 1});
  sign->tipImg->SetActive(false);
  Vec2 size{960, 1200};
  sign->signInPanel = MakePanel(scene, root->transform, "SignInPanel", size, "StrSignInTitle");
  sign->signInPanel->SetActive(true);  // opened by scaling alone
  sign->signInPanel->transform.SetLocalPosition({540, 960, 0});
  MakeCloseButton(scene, sign->signInPanel, size, [sign] { sign->SignInCloseBtnOnclick(); });
  for (int i = 0; i < 7; ++i) {
    bool last = i == 6;
    Vec2 pos = last ? Vec2{0, -360}
                    : Vec2{-300.0f + 300.0f * static_cast<float>(i % 3), 300.0f - 300.0f * static_cast<float>(i / 3)};
    engine::Button* b = MakeButton(scene, sign->signInPanel->transform, "DayBtn" + std::to_string(i), pos,
                                   last ? Vec2{860, 260} : Vec2{260, 260}, "day_wait", kWhite);
    auto* day = b->gameObject()->AddComponent<DayBtn>();
    engine::GameObject* light =
        MakeImage(scene, b->gameObject()->transform, "Light", {0, 10}, {220, 220}, "glow", {1, 1, 1, 1});
    day->lightImg = &light->transform;
    day->rewardImg = MakeImage(scene, b->gameObject()->transform, "RewardImg", {0, 20}, {120, 120}, "icon_money",
                               {1, 0.85f, 0.2f, 1})
                         ->GetComponent<engine::Image>();
    day->rewardCountText = MakeText(scene, b->gameObject()->transform, "Reward", {0, -80}, "x0", 36, kWhite, {220, 50});
    day->dayNumText = MakeTermText(scene, b->gameObject()->transform, "Day", {0, 100}, "StrDay" + std::to_string(i + 1),
                                   32, kWhite, {220, 50});
    day->acquiredImg =
        MakeImage(scene, b->gameObject()->transform, "Acquired", {0, 0}, {110, 110}, "icon_check", kGreen);
    day->acquiredImg->SetActive(false);
    // The ad mark of a missed day, and its hourglass, in the day's top right corner.
    const Vec2 corner{(last ? 860.0f : 260.0f) / 2 - 60, 70};
    day->replenishImg = MakeImage(scene, b->gameObject()->transform, "Replenish", corner, {80, 80}, "icon_ad", kBlue);
    day->replenishImg->SetActive(false);
    day->ADWaitImg = WaitMark(scene, b->gameObject()->transform, corner);
    b->AddListener([day] { day->SignInBtnOnclick(); });
    sign->dayBtnList.push_back(day);
  }
}

// An event button: a light round plate with the event's icon, rocking over a short
// name of what the event does.
engine::Prefab MakeEventButtonPrefab() {
  return [](engine::Scene& scene, engine::Transform* parent) {
    const float w = 2 * EventStripPlace::kHalfWidth, h = EventStripPlace::kTop + EventStripPlace::kBottom;
    engine::GameObject* g = MakeRect(scene, *parent, "EventBtn", {0, 0}, {w, h}, true);
    g->GetComponent<engine::UIRect>()->pivot = {0.5f, EventStripPlace::kBottom / h};
    g->AddComponent<engine::Button>();
    auto* btn = g->AddComponent<RandomEventBtn>();
    // Under the plate, as tall as two lines of the tallest script need, so a long name
    // wraps rather than shrinks; on a dark tag of its own (which the plate overlaps), so
    // it reads over whatever the world shows behind it.
    constexpr float kNameTop = 44, kNameHeight = EventStripPlace::kBottom - kNameTop;
    const Vec2 nameAt{0, -kNameTop - kNameHeight / 2};
    MakeImage(scene, g->transform, "NameTag", nameAt, {w, kNameHeight}, "plate", {0.08f, 0.1f, 0.14f, 0.55f});
    engine::GameObject* plate = MakeImage(scene, g->transform, "Plate", {0, 0}, {120, 120}, "plate", {1, 1, 1, 0.85f});
    btn->swingTrans = &plate->transform;
    btn->eventImg = MakeImage(scene, plate->transform, "Icon", {0, 0}, {92, 92}, "event_icon", kWhite)
                        ->GetComponent<engine::Image>();
    btn->nameText = MakeTermText(scene, g->transform, "Name", nameAt, "", 27, kWhite, {w, kNameHeight});
    btn->nameText->outlineColor = {0, 0, 0, 0.75f};
    return g;
  };
}

void BuildRandomEvents(engine::Scene& scene, engine::Transform& canvas, engine::Transform& hudCanvas,
                       engine::Transform& rightBar, engine::GameObject*& triggerBtn, engine::GameObject*& triggerWait) {
  auto* ev = scene.CreateObject("RandomEvent")->AddComponent<RandomEvent>();
  // Buttons that pop up stand down the right edge, or elsewhere when that would hide
  // a pad or a thief.
  engine::GameObject* strip = MakeRect(scene, rightBar, "EventStrip", {0, 0}, {10, 10});
  scene.CreateObject("EventStripPlace", &hudCanvas)->AddComponent<EventStripPlace>()->strip = &strip->transform;
  ev->eventBtnContent = &strip->transform;
  ev->eventBtnTemplate = MakeEventButtonPrefab();
  ev->panelBG = MakePanelBG(scene, canvas);
  Vec2 size{900, 1000};
  ev->eventPanel = MakePanel(scene, canvas, "EventPanel", size, "StrEventTitle");
  ev->eventPanel->SetActive(true);  // opened by scaling alone
  MakeCloseButton(scene, ev->eventPanel, size, [ev] { ev->CloseBtnOnclick(); });
  auto& p = ev->eventPanel->transform;
  ev->eventImg =
      MakeImage(scene, p, "EventImg", {0, 220}, {240, 240}, "event_icon", kWhite)->GetComponent<engine::Image>();
  ev->eventDescribeText = MakeTermText(scene, p, "Describe", {0, 20}, "", 36, kDark, {800, 120});
  ev->eventEffectText = MakeTermText(scene, p, "Effect", {0, -120}, "", 36, {0.2f, 0.55f, 0.2f, 1}, {800, 100});
  engine::Button* trigger =
      MakeButton(scene, p, "TriggerBtn", {0, -340}, {360, 120}, "btn_ad", kWhite, [ev] { ev->TriggerBtnOnclick(); });
  ev->eventTriggerText =
      MakeTermText(scene, trigger->gameObject()->transform, "Label", {0, 0}, "", 44, kWhite, {340, 110});
  triggerBtn = trigger->gameObject();
  triggerWait = WaitMark(scene, trigger->gameObject()->transform);
  // The countdown bars of the six timed events, stacked under the money counter, on
  // the heads-up canvas so that panels and their dimming cover them.
  const RandomEventType kinds[] = {RandomEventType::Spinach, RandomEventType::Shopping, RandomEventType::Fitness,
                                   RandomEventType::Jet,     RandomEventType::Patrol,   RandomEventType::Music};
  RandomEventEffectGrid** slots[] = {&ev->spinachEffectGrid, &ev->shoppingEffectGrid, &ev->fitnessEffectGrid,
                                     &ev->jetEffectGrid,     &ev->patrolEffectGrid,   &ev->musicEffectGrid};
  engine::GameObject* bars = MakeRect(scene, hudCanvas, "EffectBars", {540, 1715}, {10, 10});
  bars->AddComponent<StackLayout>()->step = 66;
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* bar =
        MakeImage(scene, bars->transform, "EffectGrid", {0, 0}, {420, 56}, "effect_bar", {0, 0, 0, 0.45f});
    auto* grid = bar->AddComponent<RandomEventEffectGrid>();
    grid->eventType = kinds[i];
    MakeImage(scene, bar->transform, "Icon", {-185, 0}, {50, 50}, ev->eventIcons[static_cast<std::size_t>(kinds[i])],
              kWhite);
    grid->effectSlider = MakeSlider(scene, bar->transform, "Slider", {30, 0}, {340, 26});
    bar->SetActive(false);
    *slots[i] = grid;
  }
}

void BuildBlindBox(HudContext& hud, engine::Transform& canvas, engine::GameObject*& redrawBtn,
                   engine::GameObject*& redrawWait) {
  engine::Scene& scene = hud.scene;
  // The pad in the world that opens the blind box.
  // A white rim round a pink disc, the gift icon over it.
  engine::GameObject* pad = MakeObject(scene, "BlindBoxPad", nullptr, hud.d.blindBox);
  AddShape(pad, ShapeKind::Cylinder, {2.4f, 0.08f, 2.4f}, {1, 1, 1, 1}, {0, 0.04f, 0});
  AddShape(pad, ShapeKind::Cylinder, {2.0f, 0.1f, 2.0f}, {0.9f, 0.35f, 0.75f, 1}, {0, 0.05f, 0});
  AddTriggerBox(pad, {1.8f, 1, 1.8f}, "BlindBox", {0, 0.5f, 0});
  // The label hangs under the world-label switch that the box's camera shot turns off.
  engine::GameObject* worldLabels = scene.CreateObject("WorldUICamera");
  engine::GameObject* label = MakeWorldCanvas(scene, "BlindBoxLabel", &worldLabels->transform,
                                              hud.d.blindBox + Vec3{0, 1.2f, 0}, kBlindBoxLabelClearance);
  MakeImage(scene, label->transform, "Icon", {0, 40}, {140, 140}, "icon_blindbox", kWhite);
  engine::Text* price = MakeWorldText(scene, &label->transform, "Price", {0, -60, 0},
                                      "$" + std::to_string(BlindBox::kDrawPrice), 46, kWhite);
  price->outlineColor = {0, 0, 0, 0.85f};
  price->gameObject()->GetComponent<engine::UIRect>()->size = {160, 70};
  engine::GameObject* boxes = MakeObject(scene, "BlindBoxes", nullptr, hud.d.blindBox + Vec3{0, 0, 2.5f});
  auto* bb = boxes->AddComponent<BlindBox>();
  bb->defaultColor = {0.55f, 0.2f, 0.35f, 1};  // the lid at rest: darker pink
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* b =
        MakeObject(scene, "Box" + std::to_string(i), &boxes->transform, {-1.4f + 1.4f * static_cast<float>(i), 0, 0});
    // A gift: a pink box with a white ribbon round it; the lid lights up while drawing
    // and swings open over its rear edge (away from the camera) on the chosen box.
    AddShape(b, ShapeKind::Box, {1.0f, 1.0f, 1.0f}, {0.95f, 0.45f, 0.6f, 1}, {0, 0.5f, 0});
    AddShape(b, ShapeKind::Box, {0.2f, 1.02f, 1.02f}, {1, 1, 1, 1}, {0, 0.5f, 0});
    AddShape(b, ShapeKind::Box, {1.02f, 1.02f, 0.2f}, {1, 1, 1, 1}, {0, 0.5f, 0});
    engine::GameObject* prize = MakeObject(scene, "Prize", &b->transform, {0, 0.95f, 0});
    AddShape(prize, ShapeKind::Sphere, {0.55f, 0.55f, 0.55f}, {1, 0.85f, 0.2f, 1});
    prize->transform.SetLocalScale({0, 0, 0});
    engine::GameObject* outline = MakeObject(scene, "Outline", &b->transform, {0, 1.0f, 0.55f});
    bb->blindBoxMats[static_cast<std::size_t>(i)] =
        AddShape(outline, ShapeKind::Box, {1.1f, 0.12f, 1.1f}, bb->defaultColor, {0, 0.05f, -0.55f});
    AddShape(outline, ShapeKind::Box, {0.2f, 0.14f, 1.12f}, {1, 1, 1, 1}, {0, 0.05f, -0.55f});
    auto* ani = b->AddComponent<engine::Animator>();
    bb->blineBoxAnis[static_cast<std::size_t>(i)] = ani;
    auto* lid = b->AddComponent<BoxLid>();
    lid->animator = ani;
    lid->lid = &outline->transform;
    lid->prize = &prize->transform;
  }
  // Far enough back that all three boxes fit across the narrow portrait view, low enough
  // to see their fronts and ribbons, aimed a little short of them so they stand above
  // the offer window.
  bb->blindCVC = MakeObject(scene, "BlindCVC", nullptr, hud.d.blindBox + Vec3{0, 8.0f, -7.0f});
  bb->blindCVC->transform.LookAt(hud.d.blindBox + Vec3{0, 0, 1.6f});
  bb->blindCVC->AddComponent<engine::VirtualCamera>()->priority = 25;
  bb->blindCVC->SetActive(false);
  bb->worldUICamera = worldLabels;
  bb->blindPanel = MakeRect(scene, canvas, "BlindPanel", {540, 560}, {900, 700});
  bb->blindPanel->transform.SetLocalScale({0, 0, 0});
  bb->blindPanel->SetActive(false);
  auto& p = bb->blindPanel->transform;
  bb->blindWindow = MakeImage(scene, p, "BlindWindow", {0, 0}, {860, 420}, "panel", {1, 0.97f, 0.9f, 1});
  MakeTermText(scene, bb->blindWindow->transform, "Offer", {0, 120}, "StrBlindOffer", 40, kDark, {800, 80});
  MakeTextButton(scene, bb->blindWindow->transform, "DrawBtn", {-170, -80}, {280, 110}, "StrDraw", "btn_green", kGreen,
                 [bb] { bb->DrawBtnOnclick(); });
  MakeTextButton(scene, bb->blindWindow->transform, "CloseBtn", {170, -80}, {280, 110}, "StrClose", "btn_gray",
                 {0.6f, 0.6f, 0.6f, 1}, [bb] { bb->BlindCloseBtnOnclick(); });
  bb->resultWindow = MakeImage(scene, p, "ResultWindow", {0, 0}, {860, 420}, "panel", {1, 0.97f, 0.9f, 1});
  bb->rewardText = MakeText(scene, bb->resultWindow->transform, "Reward", {0, 110}, "+$0", 64, kGold, {600, 100});
  engine::Button* redraw = MakeTextButton(scene, bb->resultWindow->transform, "RedrawBtn", {-170, -80}, {280, 110},
                                          "StrRedraw", "btn_ad", kBlue, [bb] { bb->RedrawBtnOnclick(); });
  redrawBtn = redraw->gameObject();
  redrawWait = WaitMark(scene, redraw->gameObject()->transform);
  MakeTextButton(scene, bb->resultWindow->transform, "TakeBtn", {170, -80}, {280, 110}, "StrTake", "btn_green", kGreen,
                 [bb] { bb->ResultCloseBtnOnclick(); });
  bb->resultWindow->SetActive(false);
}

void BuildOffline(engine::Scene& scene, engine::Transform& canvas, engine::GameObject*& bonusBtn,
                  engine::GameObject*& bonusWait) {
  auto* off = scene.CreateObject("Offline")->AddComponent<Offline>();
  off->panelBG = MakePanelBG(scene, canvas);
  Vec2 size{880, 900};
  off->offlinePanel = MakePanel(scene, canvas, "OfflinePanel", size, "StrOfflineTitle");
  off->offlinePanel->SetActive(true);  // opened by scaling alone
  auto& p = off->offlinePanel->transform;
  MakeImage(scene, p, "Icon", {0, 160}, {200, 200}, "icon_money", {1, 0.85f, 0.2f, 1});
  off->offlineRewardText = MakeText(scene, p, "Reward", {0, -20}, "x0", 64, kGold, {600, 100});
  engine::Button* bonus = MakeTextButton(scene, p, "BonusBtn", {-190, -250}, {320, 120}, "StrBonus", "btn_ad", kBlue,
                                         [off] { off->BonusBtnOnclick(); });
  bonusBtn = bonus->gameObject();
  bonusWait = WaitMark(scene, bonus->gameObject()->transform);
  MakeTextButton(scene, p, "SingleBtn", {190, -250}, {320, 120}, "StrCollect", "btn_green", kGreen,
                 [off] { off->SingleBtnOnclick(); });
}

void BuildMoneyMan(engine::Scene& scene, engine::Transform& canvas, engine::Transform& rightBar,
                   engine::GameObject*& acquireBtn, engine::GameObject*& acquireWait) {
  auto* mm = scene.CreateObject("MoneyMan")->AddComponent<MoneyMan>();
  engine::GameObject* holder = MakeRect(scene, rightBar, "MoneyManHolder", {880, 560}, {10, 10});
  mm->MoneyManBtn = MakeButton(scene, holder->transform, "MoneyManBtn", {125, 0}, {150, 150}, "icon_moneyman", kWhite,
                               [mm] { mm->MoneyManBtnOnclick(); });
  mm->MoneyManBtn->gameObject()->SetActive(false);
  mm->panelBG = MakePanelBG(scene, canvas);
  Vec2 size{880, 900};
  mm->moneyManPanel = MakePanel(scene, canvas, "MoneyManPanel", size, "StrMoneyManTitle");
  mm->moneyManPanel->SetActive(true);  // opened by scaling alone
  MakeCloseButton(scene, mm->moneyManPanel, size, [mm] { mm->CloseBtnOnclick(); });
  auto& p = mm->moneyManPanel->transform;
  MakeImage(scene, p, "Portrait", {0, 150}, {220, 220}, "icon_moneyman", kWhite);
  mm->rewardText = MakeText(scene, p, "Reward", {0, -40}, "+$0", 64, kGold, {600, 100});
  engine::Button* acquire = MakeTextButton(scene, p, "AcquireBtn", {0, -260}, {360, 120}, "StrClaim", "btn_ad", kBlue,
                                           [mm] { mm->AcquireBtnOnclick(); });
  acquireBtn = acquire->gameObject();
  acquireWait = WaitMark(scene, acquire->gameObject()->transform);
}

}  // namespace

engine::GameObject* MakePanelBG(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject* bg =
      MakeImage(scene, canvas, "PanelBG", {540, 960}, {1080, 1920}, "mask", {0, 0, 0, 0.55f}, true);
  bg->SetActive(false);
  return bg;
}

engine::GameObject* MakePanel(engine::Scene& scene, engine::Transform& canvas, const std::string& name, Vec2 size,
                              const std::string& titleTerm) {
  engine::GameObject* p = MakeImage(scene, canvas, name, {540, 960}, size, "panel", kPanelColor, true);
  MakeImage(scene, p->transform, "TitleBar", {0, size.y / 2 - 60}, {size.x - 40, 90}, "title", kTitleColor);
  if (!titleTerm.empty())
    MakeTermText(scene, p->transform, "Title", {0, size.y / 2 - 60}, titleTerm, 46, kWhite, {size.x - 160, 80});
  p->transform.SetLocalScale({0, 0, 0});
  p->SetActive(false);
  return p;
}

engine::Button* MakeCloseButton(engine::Scene& scene, engine::GameObject* panel, Vec2 size,
                                std::function<void()> onClick) {
  engine::Button* b = MakeButton(scene, panel->transform, "CloseBtn", {size.x / 2 - 55, size.y / 2 - 55}, {80, 80},
                                 "btn_close", kWhite, std::move(onClick));
  MakeText(scene, b->gameObject()->transform, "X", {0, 0}, "X", 44, kWhite, {80, 80});
  return b;
}

engine::Button* MakeTextButton(engine::Scene& scene, engine::Transform& parent, const std::string& name, Vec2 pos,
                               Vec2 size, const std::string& termKey, const std::string& sprite, Color color,
                               std::function<void()> onClick) {
  // The button sprites carry their own colours; `color` stays for callers that tint plain rows.
  const bool tinted = sprite.rfind("btn_", 0) != 0;
  engine::Button* b = MakeButton(scene, parent, name, pos, size, sprite, tinted ? color : kWhite, std::move(onClick));
  b->gameObject()->AddComponent<BtnAni>();
  // An ad button's television sits in its top left corner: the label keeps to the
  // right of it, so a long word at a large text size does not run over it.
  const bool adButton = sprite == "btn_ad";
  const Vec2 labelAt = adButton ? Vec2{0.105f * size.x, 0} : Vec2{0, 0};
  const Vec2 labelSize = adButton ? Vec2{0.75f * size.x, size.y} : size;
  engine::Text* t = MakeTermText(scene, b->gameObject()->transform, "Label", labelAt, termKey, 36, kWhite, labelSize);
  t->outlineColor = {0, 0, 0, 0.5f};
  return b;
}

engine::Button* MakeBarButton(engine::Scene& scene, engine::Transform& bar, const std::string& name, Vec2 pos,
                              const std::string& sprite, const std::string& termKey, std::function<void()> onClick) {
  engine::Button* b = MakeButton(scene, bar, name, pos, {130, 130}, sprite, kWhite, std::move(onClick));
  b->gameObject()->AddComponent<BtnAni>();
  // As tall as a line of the tallest script (Arabic) needs, so the label holds its name
  // at every text size; no wider than twice the room between the button's centre and
  // the screen's edge, so a long name at a large size stays on the screen.
  MakeTermText(scene, b->gameObject()->transform, "Label", {0, -82}, termKey, 28, kWhite, {2 * pos.x - 4, 72})
      ->outlineColor = {0, 0, 0, 0.7f};
  return b;
}

void BuildProgressionPanels(HudContext& hud, engine::Transform& canvas, engine::Transform& leftBar,
                            engine::Transform& rightBar) {
  engine::Scene& scene = hud.scene;
  // The ad scheduler survives scene loads; a second one destroys itself.
  scene.CreateObject("AdsManager")->AddComponent<AdsManager>();
  scene.CreateObject("AdNetworkManager")->AddComponent<AdNetworkManager>();
  BuildTasks(scene, canvas, leftBar);
  BuildSignIn(hud, canvas, leftBar);
  engine::GameObject *trigger = nullptr, *triggerWait = nullptr, *redraw = nullptr, *redrawWait = nullptr,
                     *bonus = nullptr, *bonusWait = nullptr, *acquire = nullptr, *acquireWait = nullptr;
  BuildRandomEvents(scene, canvas, hud.hudCanvas->transform, rightBar, trigger, triggerWait);
  BuildBlindBox(hud, canvas, redraw, redrawWait);
  BuildOffline(scene, canvas, bonus, bonusWait);
  BuildMoneyMan(scene, canvas, rightBar, acquire, acquireWait);
  auto* state = scene.CreateObject("MainUIState")->AddComponent<MainUIState>();
  state->triggerBtn = trigger->GetComponent<engine::Button>();
  state->triggerWaitImg = triggerWait;
  state->redrawBtn = redraw->GetComponent<engine::Button>();
  state->redrawWaitImg = redrawWait;
  state->offlineBonusBtn = bonus->GetComponent<engine::Button>();
  state->offlineWaitImg = bonusWait;
  state->moneyManBtn = acquire->GetComponent<engine::Button>();
  state->moneyManWaitImg = acquireWait;
}
