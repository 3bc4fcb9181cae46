/*
 * Builds a playable shop from a scene description read by id, and returns false before any object
 * is created when that text cannot be read or parsed. Building goes in passes: managers and
 * templates, sound, the path grid, ground, areas, figures, then the links between them, cameras,
 * heads-up display, quests and planting. A SceneIndex filled on the way maps names such as
 * "Player0" or "RecycleCan0" to built objects, so suppliers, calls, cameras and quests are wired
 * by name. A lookup finds just what is already registered, so moving a linking step ahead of the
 * building it names drops links, mostly without an error.
 */
#include "scene/scene1_builder.h"

#include <cmath>
#include <cstdint>

#include "areas/area.h"
#include "characters/door.h"
#include "characters/follow.h"
#include "characters/gesture_base_controller.h"
#include "characters/gesture_controller.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/data_manager.h"
#include "core/main_manager.h"
#include "core/pool_manager.h"
#include "engine/camera.h"
#include "engine/resources.h"
#include "progression/main_quests.h"
#include "scene/area_templates.h"
#include "scene/character_templates.h"
#include "scene/hud_builder.h"
#include "scene/scene_description.h"
#include "scene/scene_index.h"
#include "scene/ui_builder.h"
#include "scene/world_builder.h"
#include "staff/employee.h"
#include "staff/staff_manager.h"
#include "staff/thief_arrow.h"
#include "store/cashier.h"
#include "store/character_manager.h"
#include "store/checkout_counter.h"
#include "ui/novice.h"
#include "ui/start_view.h"
#include "ui/tip.h"

using engine::ShapeKind;
using engine::Vec3;

namespace {

// Puts one component on a new object at the scene's root and returns it; the scene holds the
// object, so callers keep the pointer without owning it.
template <class T>
T* MakeManager(engine::Scene& scene, const std::string& name) {
  return scene.CreateObject(name)->AddComponent<T>();
}

// The clip name also names the object, so "click" gives an object "clickSource". Volume and
// looping stay at the component's defaults.
engine::AudioSource* MakeSource(engine::Scene& scene, engine::Transform* parent, const std::string& clip) {
  auto* s = scene.CreateObject(clip + "Source", parent)->AddComponent<engine::AudioSource>();
  s->clip = clip;
  return s;
}

void BuildAudio(engine::Scene& scene) {
  auto* audio = MakeManager<AudioManager>(scene, "AudioManager");
  // The background clip is listed by name here, and the source below is left without a clip. The
  // sound effects differ: each of their sources is bound to its clip at once.
  audio->BGMs = {"bgm"};
  audio->BGMSource =
      scene.CreateObject("BGMSource", &audio->gameObject()->transform)->AddComponent<engine::AudioSource>();
  // Set on the music source alone; effects do not loop by this setup and are not turned down to
  // half volume.
  audio->BGMSource->loop = true;
  audio->BGMSource->volume = 0.5f;
  engine::GameObject* parent = scene.CreateObject("Sounds", &audio->gameObject()->transform);
  audio->soundParent = parent;
  auto* t = &parent->transform;
  // One source for each effect, so starting one sound need not replace the clip of another that is
  // still playing.
  audio->clickSource = MakeSource(scene, t, "click");
  audio->warmingSource = MakeSource(scene, t, "warning");
  audio->rewardSource = MakeSource(scene, t, "reward");
  audio->getMoneySource = MakeSource(scene, t, "getMoney");
  audio->boxOpenSource = MakeSource(scene, t, "boxOpen");
  audio->boxSelectSource = MakeSource(scene, t, "boxSelect");
  audio->unlockSource = MakeSource(scene, t, "unlock");
  audio->upgradeSource = MakeSource(scene, t, "upgrade");
  audio->alarmSource = MakeSource(scene, t, "alarm");
  audio->pushSource = MakeSource(scene, t, "push");
  audio->getSource = MakeSource(scene, t, "get");
  audio->catchSource = MakeSource(scene, t, "catch");
  audio->spinachSource = MakeSource(scene, t, "spinach");
  audio->shoppingSource = MakeSource(scene, t, "shopping");
  audio->fitnessSource = MakeSource(scene, t, "fitness");
  audio->jetSource = MakeSource(scene, t, "jet");
  audio->patrolSource = MakeSource(scene, t, "patrol");
  audio->musicSource = MakeSource(scene, t, "music");
}

// A wooden fence round the playable ground: rails on posts, seen from anywhere near
// the edge. The player is held inside it (PlayerController::groundMin/Max).
void BuildFence(engine::Scene& scene, engine::Transform& world, Vec3 mn, Vec3 mx) {
  // The top rail's height and the least distance between posts; the real distance is stretched to
  // fit a whole number of gaps.
  constexpr float kRailHeight = 0.75f, kPostGap = 2.0f;
  const Vec3 size = mx - mn;
  struct Side {
    Vec3 from, to;  // along the edge
  };
  // The four edges as start and end corners at height 0. The first two run along x and the last
  // two along z, and each differs on one axis only, which the direction test below relies on.
  const Side sides[] = {{{mn.x, 0, mn.z}, {mx.x, 0, mn.z}},
                        {{mn.x, 0, mx.z}, {mx.x, 0, mx.z}},
                        {{mn.x, 0, mn.z}, {mn.x, 0, mx.z}},
                        {{mx.x, 0, mn.z}, {mx.x, 0, mx.z}}};
  for (const Side& side : sides) {
    const Vec3 mid = (side.from + side.to) * 0.5f;
    // Both ends of a side along z share the same x, so a zero difference picks z. The choice swaps
    // the rail's long dimension, since the boxes are not rotated.
    const bool alongX = std::fabs(side.to.x - side.from.x) > 0;
    const float length = alongX ? size.x : size.z;
    for (float rail : {0.35f, kRailHeight}) {
      const Vec3 railSize = alongX ? Vec3{length, 0.12f, 0.08f} : Vec3{0.08f, 0.12f, length};
      MakeShape(scene, "FenceRail", &world, ShapeKind::Box, mid + Vec3{0, rail, 0}, railSize, colors::kWood);
    }
    // Counts gaps, rounded down, and the loop then sets one post more. A side of 45 gives 22 gaps
    // and 23 posts, about 2.05 apart, with a post exactly on both corners. Rounding down keeps the
    // gaps from falling below 2 once there is at least one.
    const int posts = static_cast<int>(length / kPostGap);
    for (int i = 0; i <= posts; ++i) {
      // A side shorter than 2 has no gap, so its single post goes to the middle; this also avoids
      // dividing by zero.
      const float t = posts > 0 ? static_cast<float>(i) / static_cast<float>(posts) : 0.5f;
      const Vec3 at = side.from + (side.to - side.from) * t;
      MakeShape(scene, "FencePost", &world, ShapeKind::Box, at + Vec3{0, 0.45f, 0}, {0.16f, 0.9f, 0.16f},
                colors::kWood);
    }
  }
}

void BuildGround(engine::Scene& scene, const SceneDescription& d) {
  engine::GameObject* world = scene.CreateObject("World");
  Vec3 size = d.mapMax - d.mapMin;
  Vec3 center = (d.mapMax + d.mapMin) * 0.5f;
  // The grass reaches 10 past the map on each side (20 in total), so the lawn goes on behind the
  // fence.
  MakeShape(scene, "Grass", &world->transform, ShapeKind::Plane, {center.x, 0, center.z},
            {size.x + 20, 0.02f, size.z + 20}, colors::kGrass)
      ->GetComponent<engine::MeshRenderer>()
      ->material = "grass";
  // The shop floors, the paths and the low walls, as the shop's ground lays them out.
  for (const GroundBox& b : d.ground.floors)
    MakeShape(scene, "ShopFloor", &world->transform, ShapeKind::Box, b.pos, b.size, colors::kFloor);
  for (const GroundBox& b : d.ground.paths)
    MakeShape(scene, "Path", &world->transform, ShapeKind::Box, b.pos, b.size, colors::kPath)
        ->GetComponent<engine::MeshRenderer>()
        ->material = "path";
  // The same box is used twice, once to be seen and once as a solid, so a change of position or
  // size must reach both calls.
  for (const GroundBox& w : d.ground.walls) {
    MakeShape(scene, "Wall", &world->transform, ShapeKind::Box, w.pos, w.size, {0.95f, 0.92f, 0.85f, 1});
    MakeSolid(scene, &world->transform, w.pos, w.size);
  }
  // Doors open while a figure stands in the doorway.
  for (const Vec3& p : d.doors) {
    engine::GameObject* door = MakeObject(scene, "Door", nullptr, p);
    // The trigger is 1.5 deep along x and 4 wide along z, just inside the 4.2 wide frame beam.
    // Doorways are therefore crossed along x; the description gives a position but no turn.
    AddTriggerBox(door, {1.5f, 2, 4}, "", {0, 1, 0});
    door->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* doorComp = door->AddComponent<Door>();
    doorComp->animator = door->AddComponent<engine::Animator>();
    MakeShape(scene, "Frame", &door->transform, ShapeKind::Box, {0, 2.1f, 0}, {0.4f, 0.2f, 4.2f}, colors::kWood);
  }
  BuildFence(scene, world->transform, d.mapMin, d.mapMax);
  for (const Vec3& p : d.ground.trees) {
    engine::GameObject* tree = MakeObject(scene, "Tree", &world->transform, p);
    AddShape(tree, ShapeKind::Cylinder, {0.4f, 1.2f, 0.4f}, colors::kWood, {0, 0.6f, 0})->material = "tree";
    MakeShape(scene, "Crown", &tree->transform, ShapeKind::Cone, {0, 2.0f, 0}, {1.8f, 2.2f, 1.8f},
              {0.3f, 0.6f, 0.3f, 1})
        ->GetComponent<engine::MeshRenderer>()
        ->material = "part";
  }
}

// Bushes and flower beds on the lawn wherever nothing is built, walked or stood on: the
// spots of every area, the shop, the paths, the doors and the circles stay clear.
// Placed by a fixed hash of the grid, so the scene's random numbers are not touched.
void PlantMeadow(engine::Scene& scene, const SceneDescription& d) {
  engine::GameObject* meadow = scene.CreateObject("Meadow");
  // Mixes a grid cell and a salt into a number from 0 up to, but not including, 1. The low 16 bits
  // are divided by 65536, so the largest result is 65535/65536. Unsigned arithmetic makes overflow
  // and the negative cell -1 wrap in a defined way. Each decision below has its own salt, so one
  // does not follow from another; changing a salt or multiplier rearranges the planting.
  auto hash = [](int x, int z, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u ^ salt;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFF) / 65536.0f;
  };
  // A square test, not a round one: both the x and z distances must be below r. With r at 5.5 a
  // kept spot clears a square 11 wide around itself.
  auto near = [](const Vec3& p, const Vec3& q, float r) {
    return std::fabs(p.x - q.x) < r && std::fabs(p.z - q.z) < r;
  };
  // Single spots first, then the areas and the lists of points. Areas count as points here,
  // whatever their size, so the clearance radius has to cover their ground as well.
  std::vector<Vec3> keepClear{d.playerPos, d.hireCircle, d.upgradeCircle, d.escapePoint, d.blindBox};
  for (const auto& a : d.areas) keepClear.push_back(a.pos);
  for (const auto* list : {&d.spawnPoints, &d.exits, &d.doors})
    keepClear.insert(keepClear.end(), list->begin(), list->end());
  constexpr float kStep = 3.2f;
  // Cells start one step outside the map and run up to a step past the far edge, so plants also
  // stand beyond the fence. A depth of 30 gives gz from -1 to 10, the last row at 32.
  for (int gz = -1; gz * kStep < d.mapMax.z - d.mapMin.z + kStep; ++gz)
    for (int gx = -1; gx * kStep < d.mapMax.x - d.mapMin.x + kStep; ++gx) {
      // Leaves out roughly 45 of 100 cells, so the rows of the grid do not show. It comes first
      // because it is cheaper than the distance tests.
      if (hash(gx, gz, 1) < 0.45f) continue;
      // Shifts the plant by up to 0.7 either way on each axis. With steps of 3.2, neighbours stay
      // at least about 1.8 apart along the grid.
      const Vec3 p{d.mapMin.x + gx * kStep + 1.4f * (hash(gx, gz, 2) - 0.5f), 0,
                   d.mapMin.z + gz * kStep + 1.4f * (hash(gx, gz, 3) - 0.5f)};
      bool walked = false;
      // Bare ground boxes are measured from their centre, hence the half sizes; a plant exactly on
      // the border is allowed.
      for (const GroundBox& b : d.ground.bare)
        walked = walked || (std::fabs(p.x - b.pos.x) < b.size.x / 2 && std::fabs(p.z - b.pos.z) < b.size.z / 2);
      if (walked) continue;
      bool clear = true;
      for (const Vec3& q : keepClear) clear = clear && !near(p, q, 5.5f);
      if (!clear) continue;
      const bool bush = hash(gx, gz, 4) < 0.55f;
      engine::GameObject* g =
          MakeObject(scene, bush ? "Bush" : "Flowers", &meadow->transform, p, 360 * hash(gx, gz, 5));
      // Size from 0.8 to 1.3. The ball is flattened to 0.7 of its width and raised by half that
      // height, so it rests on the ground: a size of 1 is 0.7 high with its centre at 0.35.
      const float k = 0.8f + 0.5f * hash(gx, gz, 6);
      AddShape(g, ShapeKind::Sphere, {k, 0.7f * k, k}, {0.36f, 0.66f, 0.3f, 1}, {0, 0.35f * k, 0})->material =
          bush ? "bush" : "flowers";
    }
}

// The priority is set before the object is switched, so an inactive shot is already ranked when
// something turns it on.
engine::GameObject* MakeVirtualCamera(engine::Scene& scene, const std::string& name, int priority, bool active) {
  engine::GameObject* g = scene.CreateObject(name);
  g->AddComponent<engine::VirtualCamera>()->priority = priority;
  g->SetActive(active);
  return g;
}

// The offset leads from the target to the camera, so its negative is the viewing direction: {4, 9,
// -6} looks along {-4, -9, 6}, down and towards positive z. A zero offset would leave no direction
// to look in.
void AimCamera(engine::GameObject* cam, const Vec3& offset) {
  cam->transform.SetRotation(engine::Quat::LookRotation(-offset));
}

// Needs the player placed and the areas indexed, since it reads the player's position and looks up
// the start spots.
void BuildCameras(engine::Scene& scene, const SceneDescription& d, const SceneIndex& index, PlayerController* player,
                  MainManager* main) {
  engine::GameObject* mainCam = scene.CreateObject("MainCamera");
  mainCam->AddComponent<engine::Camera>()->fieldOfView = d.fieldOfView;
  main->mainBrain = mainCam->AddComponent<engine::CameraDirector>();
  // Shots run while panels pause the game (the blind box's boxes): blend on real time.
  main->mainBrain->ignoreTimeScale = true;
  // The real camera starts with the same place, angle and field of view as the follow shot below,
  // so the first frame has no distance to blend across.
  mainCam->transform.SetPosition(player->transform()->Position() + d.cameraOffset);
  AimCamera(mainCam, d.cameraOffset);
  engine::GameObject* follow = MakeVirtualCamera(scene, "PlayerCVC", 10, true);
  auto* f = follow->AddComponent<Follow>();
  f->tarTrans = player->transform();
  f->followOffset = d.cameraOffset;
  follow->transform.SetPosition(player->transform()->Position() + d.cameraOffset);
  AimCamera(follow, d.cameraOffset);
  follow->GetComponent<engine::VirtualCamera>()->fieldOfView = d.fieldOfView;
  // On arrival it frames the first start spot on offer with the player.
  auto* start = follow->AddComponent<StartView>();
  start->follow = f;
  start->player = player->transform();
  start->fieldOfView = d.fieldOfView;
  // Start-up calls may also name figures; only those that resolve to an area become spots to
  // frame.
  for (const auto& call : d.startup)
    if (Area* a = index.FindArea(call.target)) start->startSpots.push_back(a);
}

// Collects the built areas of one type by the names type plus 0 to 15. Gaps are skipped and the
// result goes by number, not by order in the description. An area numbered 16 or higher is not
// collected.
std::vector<engine::GameObject*> Objects(const SceneIndex& index, AreaType type) {
  std::vector<engine::GameObject*> out;
  for (int i = 0; i < 16; ++i)
    if (Area* a = index.FindArea(std::string(ToString(type)) + std::to_string(i))) out.push_back(a->gameObject());
  return out;
}

// Resolves a name to an unlock call at once, areas before figures. The result holds only the
// object's pointer, so it outlives the index but must not outlive the object. An unknown name
// gives an empty function, which callers test before storing, as calling an empty one throws.
std::function<void()> MakeCall(const SceneIndex& index, const SceneCall& call) {
  if (Area* a = index.FindArea(call.target)) return [a] { a->Unlock(); };
  if (Character* c = index.FindCharacter(call.target)) return [c] { c->Unlock(); };
  return {};
}

}  // namespace

bool BuildScene1(engine::Scene& scene, std::string* error) { return BuildShopScene(scene, "Scene1", error); }

bool BuildShopScene(engine::Scene& scene, const std::string& sceneId, std::string* error) {
  // The resource is loaded without its extension; ".json" is added only in the names used for
  // messages.
  auto text = engine::Resources::LoadText("scenes/" + sceneId);
  if (!text) {
    if (error) *error = "scenes/" + sceneId + ".json: cannot be read";
    return false;
  }
  auto parsed = ParseSceneDescription(*text, "scenes/" + sceneId + ".json", error);
  if (!parsed) return false;
  // The description and the index live only until this function returns, so whatever stays in the
  // scene must hold copies or object pointers, not references into them.
  const SceneDescription& d = *parsed;
  SceneIndex index;

  // Managers first: they wake before the areas and figures that use them.
  MakeManager<PoolManager>(scene, "PoolManager");
  MakeManager<DataManager>(scene, "DataManager");
  auto* common = MakeManager<Common>(scene, "Common");
  common->sunflowerTemplate = MakeItemPrefab(ItemType::Sunflower);
  common->honeyTemplate = MakeItemPrefab(ItemType::Honey);
  common->sunflowerOilTemplate = MakeItemPrefab(ItemType::SunflowerOil);
  common->cornTemplate = MakeItemPrefab(ItemType::Corn);
  common->cornFlourTemplate = MakeItemPrefab(ItemType::CornFlour);
  common->woolTemplate = MakeItemPrefab(ItemType::Wool);
  common->breadTemplate = MakeItemPrefab(ItemType::Bread);
  common->milkTemplate = MakeItemPrefab(ItemType::Milk);
  common->moneyTemplate = MakeMoneyPrefab();
  common->itemBoxTemplate = MakeItemBoxPrefab();
  common->thiefTemplate = MakeThiefPrefab();
  // Four customers from the same builder that differ in colour alone.
  common->customerTemplateArray = {MakeCustomerPrefab({0.9f, 0.4f, 0.5f, 1}), MakeCustomerPrefab({0.4f, 0.8f, 0.5f, 1}),
                                   MakeCustomerPrefab({0.6f, 0.5f, 0.9f, 1}),
                                   MakeCustomerPrefab({0.95f, 0.75f, 0.3f, 1})};
  common->playerCarrys = d.playerCarrys;
  common->playerSpeeds = d.playerSpeeds;
  common->employeeCarrys = d.employeeCarrys;
  common->employeeSpeeds = d.employeeSpeeds;
  common->cameraRotate = d.cameraRotate;
  for (const Vec3& p : d.spawnPoints)
    common->customerSpawnPointArray.push_back(MakePoint(scene, "SpawnPoint", nullptr, p));
  for (const Vec3& p : d.exits) {
    engine::Transform* exit = MakePoint(scene, "EndPoint", nullptr, p);
    // The exits and the escape point below get the same box and the same name, so the two calls
    // need to stay in step.
    AddTriggerBox(exit->gameObject(), {2.0f, 2.0f, 2.0f}, "Destory", {0, 1, 0});
    common->endPointList.push_back(exit);
  }
  common->escapePoint = MakePoint(scene, "EscapePoint", nullptr, d.escapePoint);
  AddTriggerBox(common->escapePoint->gameObject(), {2.0f, 2.0f, 2.0f}, "Destory", {0, 1, 0});
  // A rack type with no spot in the description leaves its pointer null, so readers of these
  // fields must allow for that.
  auto rackSpot = [&](AreaType t) -> engine::Transform* {
    auto it = d.rackSpots.find(t);
    return it == d.rackSpots.end() ? nullptr : MakePoint(scene, std::string(ToString(t)) + "Spot", nullptr, it->second);
  };
  common->sunflowerRackTrans = rackSpot(AreaType::SunflowerRack);
  common->honeyRackTrans = rackSpot(AreaType::HoneyRack);
  common->sunflowerOilRackTrans = rackSpot(AreaType::SunflowerOilRack);
  common->cornRackTrans = rackSpot(AreaType::CornRack);
  common->cornFlourRackTrans = rackSpot(AreaType::CornFlourRack);
  common->woolRackTrans = rackSpot(AreaType::WoolRack);
  common->breadRackTrans = rackSpot(AreaType::BreadRack);
  common->milkRackTrans = rackSpot(AreaType::MilkRack);

  BuildAudio(scene);
  auto* main = MakeManager<MainManager>(scene, "MainManager");
  main->pathGraph = &scene.navigation;
  engine::GridGraph& graph = scene.navigation.graph;
  Vec3 mapSize = d.mapMax - d.mapMin;
  // The cell counts are rounded down: 45 across with nodes of 2 gives 22 cells, covering 44. A
  // strip narrower than one node can thus stay outside the grid at the far edges. The node size
  // must not be zero.
  graph.Configure(d.mapMin, static_cast<int>(mapSize.x / d.nodeSize), static_cast<int>(mapSize.z / d.nodeSize),
                  d.nodeSize);
  // A mask has one bit for each layer, so the layer number is shifted into place: layer 3 would
  // give 8.
  graph.obstacleLayerMask = 1u << kObstacleLayer;
  auto* characters = MakeManager<CharacterManager>(scene, "CharacterManager");

  BuildGround(scene, d);

  // Areas, then their suppliers and on-built calls (which may name areas built later).
  for (const auto& ad : d.areas)
    if (Area* a = BuildAreaFromDescription(scene, ad)) index.areas[ad.Key()] = a;
  // Taken through the index, so counters are listed by their number even if the description orders
  // them otherwise.
  for (engine::GameObject* obj : Objects(index, AreaType::CheckoutCounter))
    if (auto* counter = obj->GetComponent<CheckoutCounter>()) common->checkoutCounterList.push_back(counter);

  PlayerController* player = BuildPlayer(scene, d.playerPos, d.playerRot);
  // The same corners the fence is built on, so the limit on walking and the visible rails agree.
  player->groundMin = d.mapMin;
  player->groundMax = d.mapMax;
  player->groundBounded = true;
  index.characters["Player0"] = player;
  for (const auto& ed : d.employees) {
    Employee* e = BuildEmployee(scene, ed.num, ed.employeeNum, ed.pos);
    // Keeps the description's order and skips names that were not built, so the list can be
    // shorter than the targets given.
    for (const auto& t : ed.targets)
      if (Area* a = index.FindArea(t)) e->rackAreaList.push_back(a);
    e->recycleCan = index.FindArea("RecycleCan0");
    // Keyed by num, not employeeNum. The quest lists below look figures up under this same key and
    // use the result without a null test, so both places must form it alike.
    index.characters["Employee" + std::to_string(ed.num)] = e;
  }
  for (const auto& cd : d.cashiers) {
    // An unknown name, or an area of another kind, gives null. The cashier is still built, with
    // neither a standing place nor a counter.
    auto* counter = dynamic_cast<CheckoutCounter*>(index.FindArea(cd.counter));
    engine::Transform* at = counter ? counter->gameObject()->transform.Find("Model/AreaGround0") : nullptr;
    Cashier* c = BuildCashier(scene, cd.num, at);
    c->checkoutCounter = counter;
    index.characters["Cashier" + std::to_string(cd.num)] = c;
  }
  // A second pass over the areas, after the figures: a supplier may come later in the list, and an
  // on-built call may unlock an employee or cashier. Names that resolve to nothing are left out.
  for (const auto& ad : d.areas) {
    Area* a = index.FindArea(ad.Key());
    if (!a) continue;
    for (const auto& s : ad.suppliers)
      if (Area* sup = index.FindArea(s)) a->rawAreaArray.push_back(sup);
    for (const auto& call : ad.onBuilt)
      if (auto fn = MakeCall(index, call)) a->onBuiltList.push_back(fn);
  }

  BuildCameras(scene, d, index, player, main);
  // Ranked 30, above the player's shot at 10 and the blind box's at 25. It starts switched off and
  // without a target, and is handed to the CharacterManager.
  engine::GameObject* thiefCam = MakeVirtualCamera(scene, "ThiefCVC", 30, false);
  auto* thiefFollow = thiefCam->AddComponent<Follow>();
  thiefFollow->followOffset = {4, 9, -6};
  AimCamera(thiefCam, thiefFollow->followOffset);
  characters->thiefCVC = thiefCam;
  engine::GameObject* arrow = MakeObject(scene, "ThiefArrow", &player->gameObject()->transform, {0, 2.6f, 0});
  // Shifted forward from the object's origin, so turning the object swings the cone around the
  // point above the player's head.
  AddShape(arrow, ShapeKind::Cone, {0.4f, 0.8f, 0.4f}, {1, 0.25f, 0.2f, 1})->offset = {0, 0, 0.4f};
  auto* thiefArrow = arrow->AddComponent<ThiefArrow>();

  // The context lends the builder everything made so far and also carries results back: the quest
  // component used further down is read from it after BuildHud.
  HudContext hud{scene, d, index, main, player};
  BuildHud(hud);
  // The thief off screen: a red arrow at the screen's edge, on a canvas of its own (never
  // mirrored, since it points at the world), over the heads-up bars and under the panels.
  engine::GameObject* thiefEdge = MakeCanvas(scene, "ThiefEdge", 5);
  thiefArrow->edgeArrow = MakeImage(scene, thiefEdge->transform, "ThiefEdgeArrow", {540, 960}, {120, 150},
                                    "guide_arrow", {1, 0.3f, 0.25f, 1});
  thiefArrow->edgeArrow->SetActive(false);

  // The start-up trigger offers the first spots.
  for (const auto& call : d.startup)
    if (auto fn = MakeCall(index, call)) main->button->AddListener(fn);

  // The quest line counts the objects in the order the player is guided to build them.
  auto* quests = hud.quests;
  if (quests) {
    // Quests in the description replace the component's own line as a whole; an empty list leaves
    // that line as it is. Both lists are filled together so that entry i of the terms belongs to
    // entry i of the counts.
    if (!d.quests.empty()) {
      quests->questLine.clear();
      quests->questTerms.clear();
      for (const QuestDescription& q : d.quests) {
        quests->questLine.emplace_back(q.counts, q.count);
        quests->questTerms.push_back(q.text);
      }
    }
    // These lists are independent of whether the quest line was replaced. Each goes by area
    // number, and a type with nothing built gives an empty list.
    quests->checkoutCounters = Objects(index, AreaType::CheckoutCounter);
    quests->sunflowerRacks = Objects(index, AreaType::SunflowerRack);
    quests->sunflowerFields = Objects(index, AreaType::SunflowerField);
    quests->honeyRacks = Objects(index, AreaType::HoneyRack);
    quests->beeFields = Objects(index, AreaType::BeeField);
    quests->sunflowerOilRacks = Objects(index, AreaType::SunflowerOilRack);
    quests->sunflowerOilMachines = Objects(index, AreaType::SunflowerOilMachine);
    quests->cornRacks = Objects(index, AreaType::CornRack);
    quests->cornFields = Objects(index, AreaType::CornField);
    quests->cornFlourRacks = Objects(index, AreaType::CornFlourRack);
    quests->cornFlourMachines = Objects(index, AreaType::CornFlourMachine);
    quests->woolRacks = Objects(index, AreaType::WoolRack);
    quests->SheepFields = Objects(index, AreaType::SheepField);
    quests->breadRacks = Objects(index, AreaType::BreadRack);
    quests->breadMachines = Objects(index, AreaType::BreadMachine);
    quests->cowFields = Objects(index, AreaType::CowField);
    quests->milkRacks = Objects(index, AreaType::MilkRack);
    for (const auto& ed : d.employees)
      quests->employees.push_back(index.FindCharacter("Employee" + std::to_string(ed.num))->gameObject());
    for (const auto& cd : d.cashiers)
      quests->cashiers.push_back(index.FindCharacter("Cashier" + std::to_string(cd.num))->gameObject());
  }
  // Last, so every other object keeps the place it had in the scene.
  PlantMeadow(scene, d);
  return true;
}
