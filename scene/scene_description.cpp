/*
 * Turns the JSON text of a shop's scene into a SceneDescription, or into no value plus one error
 * text that names the file, the entry and the problem. ParseSceneDescription first looks in a
 * small mutex-guarded cache and otherwise runs Parse, which walks the JSON section by section
 * through a Reader and stops at the first failure. References between areas, staff and calls are
 * checked last, because a section may name something that is read after it. The quest name table
 * is shared by the parser and the two public lookups, so text and enum value stay in step both
 * ways.
 */
#include "scene/scene_description.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::json;

// The key joins the type's text and the number, as in "CheckoutCounter0". Suppliers, targets,
// counters and calls in the scene data refer to an area by this text.
std::string AreaDescription::Key() const { return std::string(ToString(type)) + std::to_string(num); }

// Linear search that builds each area's key to compare it. The result points into `areas`, so it
// is valid only while that list is unchanged and the description lives; an unknown key gives
// nullptr.
const AreaDescription* SceneDescription::FindArea(const std::string& key) const {
  for (const auto& a : areas)
    if (a.Key() == key) return &a;
  return nullptr;
}

namespace {

// The text on the right is what a quest's "counts" must hold, letter for letter; the enumerator's
// own spelling plays no part, as the first row shows. A quest type without a row has no name and
// cannot be used in scene data.
constexpr std::pair<QuestsType, std::string_view> kQuestNames[] = {
    {QuestsType::ChecketoutCounter, "CheckoutCounter"},
    {QuestsType::SunflowerRack, "SunflowerRack"},
    {QuestsType::SunflowerField, "SunflowerField"},
    {QuestsType::HoneyRack, "HoneyRack"},
    {QuestsType::BeeField, "BeeField"},
    {QuestsType::Employee, "Employee"},
    {QuestsType::SunflowerOilRack, "SunflowerOilRack"},
    {QuestsType::SunflowerOilMachine, "SunflowerOilMachine"},
    {QuestsType::Cashier, "Cashier"},
    {QuestsType::CornRack, "CornRack"},
    {QuestsType::CornField, "CornField"},
    {QuestsType::CornFlourRack, "CornFlourRack"},
    {QuestsType::CornFlourMachine, "CornFlourMachine"},
    {QuestsType::WoolRack, "WoolRack"},
    {QuestsType::SheepField, "SheepField"},
    {QuestsType::BreadRack, "BreadRack"},
    {QuestsType::BreadMachine, "BreadMachine"},
    {QuestsType::CowField, "CowField"},
    {QuestsType::MilkRack, "MilkRack"},
};

}  // namespace

// A type without a row gives an empty view. The views refer to string literals, so a caller may
// keep them.
std::string_view QuestsTypeName(QuestsType type) {
  for (const auto& [t, name] : kQuestNames)
    if (t == type) return name;
  return {};
}

std::optional<QuestsType> QuestsTypeFromName(std::string_view name) {
  for (const auto& [t, n] : kQuestNames)
    if (n == name) return t;
  return std::nullopt;
}

namespace {

// Checked reads for one parse. The methods return false on bad data after recording why, so calls
// can be chained with || and the chain stops at the first problem. Output lists may be left partly
// filled on failure, which is harmless here because Parse then drops the whole description.
struct Reader {
  std::string file;
  std::string error;

  bool Fail(const std::string& entry, const std::string& what) {
    // The first error wins. When a box has a bad "pos", Vec3 records "ground.floors[2].pos:
    // expected [x, y, z]" and the broader message that Boxes adds afterwards is ignored.
    if (error.empty()) error = file + ": " + entry + ": " + what;
    return false;
  }
  bool Point(const json& j, const std::string& entry, engine::Vec3& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return Fail(entry, "expected [x, z]");
    // Ground points carry no height: [3, 5] becomes x 3, y 0, z 5.
    out = {j[0].get<float>(), 0, j[1].get<float>()};
    return true;
  }
  bool Vec3(const json& j, const std::string& entry, engine::Vec3& out) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      return Fail(entry, "expected [x, y, z]");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
  }
  // `minCount` is a lower bound, so longer lists are kept whole. An absent list arrives as null
  // and fails, unlike in Calls, Strings and Boxes, where null means none.
  template <class T>
  bool Numbers(const json& j, const std::string& entry, std::vector<T>& out, std::size_t minCount) {
    if (!j.is_array()) return Fail(entry, "expected a list of numbers");
    out.clear();
    for (const auto& v : j) {
      if (!v.is_number()) return Fail(entry, "expected a list of numbers");
      out.push_back(v.get<T>());
    }
    if (out.size() < minCount) return Fail(entry, "needs at least " + std::to_string(minCount) + " entries");
    return true;
  }
  bool Calls(const json& j, const std::string& entry, std::vector<SceneCall>& out) {
    if (j.is_null()) return true;
    if (!j.is_array()) return Fail(entry, "expected a list of calls");
    for (const auto& c : j) {
      if (!c.is_object() || !c.contains("call") || !c["call"].is_string() || !c.contains("target") ||
          !c["target"].is_string())
        return Fail(entry, "each call needs \"call\" and \"target\" texts");
      SceneCall sc{c["call"].get<std::string>(), c["target"].get<std::string>()};
      // Refusing other call names here lets checkCalls write "Unlock" into its message without
      // looking at the name.
      if (sc.call != "Unlock") return Fail(entry, "unknown call \"" + sc.call + "\"");
      out.push_back(sc);
    }
    return true;
  }
  bool Strings(const json& j, const std::string& entry, std::vector<std::string>& out) {
    if (j.is_null()) return true;
    if (!j.is_array()) return Fail(entry, "expected a list of names");
    for (const auto& s : j) {
      if (!s.is_string()) return Fail(entry, "expected a list of names");
      out.push_back(s.get<std::string>());
    }
    return true;
  }
  // A list of {"pos": [x, y, z], "size": [x, y, z]} boxes; absent is none.
  bool Boxes(const json& j, const std::string& entry, std::vector<GroundBox>& out) {
    if (j.is_null()) return true;
    if (!j.is_array()) return Fail(entry, "expected a list of boxes");
    for (std::size_t i = 0; i < j.size(); ++i) {
      GroundBox b;
      const std::string e = entry + "[" + std::to_string(i) + "]";
      if (!j[i].is_object() || !Vec3(At(j[i], "pos"), e + ".pos", b.pos) ||
          !Vec3(At(j[i], "size"), e + ".size", b.size))
        return Fail(e, "expected {\"pos\": [x, y, z], \"size\": [x, y, z]}");
      // Zero is refused as well as negative sizes, so an accepted box has a real extent on all
      // three axes.
      if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) return Fail(e + ".size", "every extent must be above 0");
      out.push_back(b);
    }
    return true;
  }
  // Gives a shared null value when the key is missing or `j` is not an object, so lookups can be
  // nested without checks: a scene without "blindBox" makes At(At(root, "blindBox"), "pos") null,
  // and Point then reports it. The result is a reference into `j`, so `j` must outlive it.
  static const json& At(const json& j, const char* key) {
    static const json kNull;
    auto it = j.find(key);
    return it == j.end() ? kNull : *it;
  }
};

// Matches by prefix, so "Employee3" and "Cashier0" count whether or not such staff exist in the
// scene.
bool IsStaffKey(const std::string& key) {
  return key == "Player0" || key.rfind("Employee", 0) == 0 || key.rfind("Cashier", 0) == 0;
}

}  // namespace

namespace {

std::optional<SceneDescription> Parse(const std::string& text, const std::string& fileName, std::string* error) {
  Reader r{fileName, ""};
  SceneDescription d;
  // The false turns off parse exceptions; malformed text comes back as a discarded value, which
  // the next check reports.
  json root = json::parse(text, nullptr, false);
  // Shared failure exit: it copies out whatever error is recorded at that moment, so Fail must
  // have run before it is called.
  auto done = [&]() -> std::optional<SceneDescription> {
    if (error) *error = r.error;
    return std::nullopt;
  };
  if (root.is_discarded() || !root.is_object()) {
    r.Fail("(file)", "not a JSON object");
    return done();
  }
  const json& map = Reader::At(root, "map");
  if (!r.Point(Reader::At(map, "min"), "map.min", d.mapMin) || !r.Point(Reader::At(map, "max"), "map.max", d.mapMax))
    return done();
  // A missing or non-numeric size falls back to 0.5, while a number that is too small is an error.
  d.nodeSize = Reader::At(map, "nodeSize").is_number() ? Reader::At(map, "nodeSize").get<float>() : 0.5f;
  if (d.nodeSize <= 0.05f) {
    r.Fail("map.nodeSize", "must be above 0.05");
    return done();
  }
  const json& player = Reader::At(root, "player");
  if (!r.Point(Reader::At(player, "pos"), "player.pos", d.playerPos)) return done();
  d.playerRot = Reader::At(player, "rot").is_number() ? Reader::At(player, "rot").get<float>() : 0;
  const json& camera = Reader::At(root, "camera");
  // The camera section is optional. A present but malformed offset or rotation is an error,
  // whereas a field of view that is not a number is ignored and the description keeps its initial
  // value.
  if (camera.is_object()) {
    if (camera.contains("offset") && !r.Vec3(camera["offset"], "camera.offset", d.cameraOffset)) return done();
    if (camera.contains("cameraRotate") && !r.Vec3(camera["cameraRotate"], "camera.cameraRotate", d.cameraRotate))
      return done();
    if (camera.contains("fieldOfView") && camera["fieldOfView"].is_number())
      d.fieldOfView = camera["fieldOfView"].get<float>();
  }
  const json& tables = Reader::At(root, "tables");
  // The per-level tables are indexed by levels 0 to 8.
  if (!r.Numbers(Reader::At(tables, "playerCarrys"), "tables.playerCarrys", d.playerCarrys, 9) ||
      !r.Numbers(Reader::At(tables, "playerSpeeds"), "tables.playerSpeeds", d.playerSpeeds, 9) ||
      !r.Numbers(Reader::At(tables, "employeeCarrys"), "tables.employeeCarrys", d.employeeCarrys, 9) ||
      !r.Numbers(Reader::At(tables, "employeeSpeeds"), "tables.employeeSpeeds", d.employeeSpeeds, 9))
    return done();
  // Only the form of the calls is checked here. Their targets wait for checkCalls, since areas and
  // staff are not read yet.
  if (!r.Calls(Reader::At(root, "startup"), "startup", d.startup)) return done();

  const json& areas = Reader::At(root, "areas");
  if (!areas.is_array()) {
    r.Fail("areas", "expected a list");
    return done();
  }
  // Keys of the areas read so far: it catches duplicates during the loop and afterwards serves as
  // the index for the reference checks.
  std::set<std::string> keys;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const json& a = areas[i];
    std::string entry = "areas[" + std::to_string(i) + "]";
    AreaDescription ad;
    if (!a.is_object() || !a.contains("type") || !a["type"].is_string()) {
      r.Fail(entry, "needs a \"type\"");
      return done();
    }
    auto type = AreaTypeFromString(a["type"].get<std::string>());
    if (!type) {
      r.Fail(entry, "unknown area type \"" + a["type"].get<std::string>() + "\"");
      return done();
    }
    ad.type = *type;
    // -1 stands for a missing or non-integer number, so one test below refuses absent, 1.5, "2"
    // and negative values alike. The price is read the same way, which means a free area must
    // still state a price of 0.
    ad.num = Reader::At(a, "num").is_number_integer() ? Reader::At(a, "num").get<int>() : -1;
    if (ad.num < 0) {
      r.Fail(entry, "needs a \"num\" of 0 or more");
      return done();
    }
    // From here on errors carry the key as well as the index, as in "areas[3]
    // (CheckoutCounter0).pos".
    entry += " (" + ad.Key() + ")";
    if (!r.Point(Reader::At(a, "pos"), entry + ".pos", ad.pos)) return done();
    ad.rot = Reader::At(a, "rot").is_number() ? Reader::At(a, "rot").get<float>() : 0;
    ad.price = Reader::At(a, "price").is_number_integer() ? Reader::At(a, "price").get<int>() : -1;
    if (ad.price < 0) {
      r.Fail(entry, "needs a \"price\" of 0 or more");
      return done();
    }
    if (!r.Strings(Reader::At(a, "suppliers"), entry + ".suppliers", ad.suppliers) ||
        !r.Calls(Reader::At(a, "onBuilt"), entry + ".onBuilt", ad.onBuilt))
      return done();
    if (!keys.insert(ad.Key()).second) {
      r.Fail(entry, "the area " + ad.Key() + " appears twice");
      return done();
    }
    d.areas.push_back(ad);
  }

  const json& staff = Reader::At(root, "staff");
  // An absent list is null and iterates zero times, so a scene may have no employees; the same
  // holds for cashiers.
  for (const auto& e : Reader::At(staff, "employees")) {
    EmployeeDescription ed;
    std::string entry = "staff.employees[" + std::to_string(d.employees.size()) + "]";
    // The number defaults to the position in the list and employeeNum defaults to that number: the
    // third entry with neither gets 2 and 2. Calls address the employee by `num`, as "Employee2".
    ed.num = e.value("num", static_cast<int>(d.employees.size()));
    ed.employeeNum = e.value("employeeNum", ed.num);
    ed.hirePrice = e.value("hirePrice", 0);
    if (!r.Point(Reader::At(e, "pos"), entry + ".pos", ed.pos) ||
        !r.Numbers(Reader::At(e, "upgradePrices"), entry + ".upgradePrices", ed.upgradePrices, 9) ||
        !r.Strings(Reader::At(e, "targets"), entry + ".targets", ed.targets))
      return done();
    d.employees.push_back(ed);
  }
  for (const auto& c : Reader::At(staff, "cashiers")) {
    CashierDescription cd;
    cd.num = c.value("num", static_cast<int>(d.cashiers.size()));
    // A missing counter is not reported here; the cashier check near the end refuses it because it
    // matches no area key.
    cd.counter = c.value("counter", std::string());
    cd.hirePrice = c.value("hirePrice", 0);
    d.cashiers.push_back(cd);
  }
  if (!r.Numbers(Reader::At(staff, "playerUpgradePrices"), "staff.playerUpgradePrices", d.playerUpgradePrices, 9) ||
      !r.Point(Reader::At(staff, "hireCircle"), "staff.hireCircle", d.hireCircle) ||
      !r.Point(Reader::At(staff, "upgradeCircle"), "staff.upgradeCircle", d.upgradeCircle))
    return done();

  const json& customers = Reader::At(root, "customers");
  // Reads a required list of points. A `minCount` of 0, as used for doors, allows an empty list
  // but still refuses an absent one.
  auto points = [&](const char* key, std::vector<engine::Vec3>& out, std::size_t minCount) {
    const json& list = Reader::At(customers, key);
    if (!list.is_array() || list.size() < minCount)
      return r.Fail(std::string("customers.") + key, "needs at least " + std::to_string(minCount) + " points");
    for (std::size_t i = 0; i < list.size(); ++i) {
      engine::Vec3 p;
      if (!r.Point(list[i], std::string("customers.") + key + "[" + std::to_string(i) + "]", p)) return false;
      out.push_back(p);
    }
    return true;
  };
  if (!points("spawnPoints", d.spawnPoints, 1) || !points("exits", d.exits, 1) || !points("doors", d.doors, 0))
    return done();
  // The is_object test comes first in the condition because it.key() is valid only for object
  // iterators; anything that is not an object is skipped without an error. The keys are area types
  // without a number, so a spot belongs to a type, not to a single area.
  for (auto it = Reader::At(customers, "rackSpots").begin();
       Reader::At(customers, "rackSpots").is_object() && it != Reader::At(customers, "rackSpots").end(); ++it) {
    auto type = AreaTypeFromString(it.key());
    if (!type) {
      r.Fail("customers.rackSpots", "unknown rack \"" + it.key() + "\"");
      return done();
    }
    engine::Vec3 p;
    if (!r.Point(it.value(), "customers.rackSpots." + it.key(), p)) return done();
    d.rackSpots[*type] = p;
  }
  if (!r.Point(Reader::At(customers, "escapePoint"), "customers.escapePoint", d.escapePoint) ||
      !r.Point(Reader::At(Reader::At(root, "blindBox"), "pos"), "blindBox.pos", d.blindBox) ||
      !r.Numbers(Reader::At(root, "signInRewards"), "signInRewards", d.signInRewards, 7))
    return done();

  const json& shop = Reader::At(root, "shop");
  if (!shop.is_null()) {
    if (!shop.is_object()) {
      r.Fail("shop", "expected an object");
      return done();
    }
    const json& name = Reader::At(shop, "name");
    if (!name.is_null() && !name.is_string()) {
      r.Fail("shop.name", "expected the term key of the shop's name");
      return done();
    }
    d.shopName = name.is_string() ? name.get<std::string>() : "";
    const json& price = Reader::At(shop, "openPrice");
    // An absent price means 0, but a present value of the wrong kind becomes -1 and fails below:
    // 250 is kept, while 2.5 or "250" is refused.
    d.openPrice = price.is_number_integer() ? price.get<int>() : (price.is_null() ? 0 : -1);
    if (d.openPrice < 0) {
      r.Fail("shop.openPrice", "needs a whole price of 0 or more");
      return done();
    }
  }

  const json& ground = Reader::At(root, "ground");
  if (!ground.is_null() && !ground.is_object()) {
    r.Fail("ground", "expected an object");
    return done();
  }
  if (!r.Boxes(Reader::At(ground, "floors"), "ground.floors", d.ground.floors) ||
      !r.Boxes(Reader::At(ground, "paths"), "ground.paths", d.ground.paths) ||
      !r.Boxes(Reader::At(ground, "walls"), "ground.walls", d.ground.walls) ||
      !r.Boxes(Reader::At(ground, "bare"), "ground.bare", d.ground.bare))
    return done();
  // Without a "bare" entry, the bare ground is derived from floors and paths: each box is copied
  // with 3 added to its x and z sizes, so 10 by 4 becomes 13 by 7, with position and height kept.
  // Writing an empty "bare" list turns this off.
  if (!ground.contains("bare"))
    for (const auto* list : {&d.ground.floors, &d.ground.paths})
      for (GroundBox b : *list) {
        b.size.x += 3;
        b.size.z += 3;
        d.ground.bare.push_back(b);
      }
  const json& trees = Reader::At(ground, "trees");
  if (!trees.is_null() && !trees.is_array()) {
    r.Fail("ground.trees", "expected a list of [x, z] points");
    return done();
  }
  for (std::size_t i = 0; i < trees.size(); ++i) {
    engine::Vec3 p;
    if (!r.Point(trees[i], "ground.trees[" + std::to_string(i) + "]", p)) return done();
    d.ground.trees.push_back(p);
  }

  const json& quests = Reader::At(root, "quests");
  // Leaving quests out is fine, but a list that is present must hold at least one quest.
  if (!quests.is_null() && (!quests.is_array() || quests.empty())) {
    r.Fail("quests", "expected a list of quests");
    return done();
  }
  for (std::size_t i = 0; i < quests.size(); ++i) {
    const json& q = quests[i];
    const std::string entry = "quests[" + std::to_string(i) + "]";
    QuestDescription qd;
    const json& counts = Reader::At(q, "counts");
    // A quest that is not an object also ends up here, since At gives null for its "counts".
    auto type = counts.is_string() ? QuestsTypeFromName(counts.get<std::string>()) : std::nullopt;
    if (!type) {
      r.Fail(entry + ".counts", "expected the name of a quest kind (\"SunflowerField\", \"Employee\", ...)");
      return done();
    }
    qd.counts = *type;
    qd.count = Reader::At(q, "count").is_number_integer() ? Reader::At(q, "count").get<std::int32_t>() : 0;
    if (qd.count < 1) {
      r.Fail(entry + ".count", "needs a count of 1 or more");
      return done();
    }
    const json& text = Reader::At(q, "text");
    if (!text.is_string() || text.get<std::string>().empty()) {
      r.Fail(entry + ".text", "needs the term key of the quest's text");
      return done();
    }
    qd.text = text.get<std::string>();
    d.quests.push_back(qd);
  }

  // Every reference must name something that exists.
  auto known = [&](const std::string& key) {
    if (keys.count(key)) return true;
    if (key == "Player0") return true;
    for (const auto& e : d.employees)
      if (key == "Employee" + std::to_string(e.num)) return true;
    for (const auto& c : d.cashiers)
      if (key == "Cashier" + std::to_string(c.num)) return true;
    return false;
  };
  auto checkCalls = [&](const std::vector<SceneCall>& calls, const std::string& entry) {
    for (const auto& c : calls)
      if (!known(c.target)) return r.Fail(entry, "calls Unlock on \"" + c.target + "\", which is not in the scene");
    return true;
  };
  if (!checkCalls(d.startup, "startup")) return done();
  for (const auto& a : d.areas) {
    if (!checkCalls(a.onBuilt, "areas (" + a.Key() + ").onBuilt")) return done();
    // A supplier has to be an area; a key of staff form is refused even if an area carries it.
    for (const auto& s : a.suppliers)
      if (!keys.count(s) || IsStaffKey(s)) {
        r.Fail("areas (" + a.Key() + ").suppliers", "\"" + s + "\" is not an area of the scene");
        return done();
      }
  }
  for (const auto& e : d.employees)
    for (const auto& t : e.targets)
      if (!keys.count(t)) {
        r.Fail("staff.employees (Employee" + std::to_string(e.num) + ").targets", "\"" + t + "\" is not an area");
        return done();
      }
  // The counter must both exist as an area and be of the checkout kind, so naming a rack that is
  // in the scene still fails.
  for (const auto& c : d.cashiers)
    if (!keys.count(c.counter) || c.counter.rfind("CheckoutCounter", 0) != 0) {
      r.Fail("staff.cashiers (Cashier" + std::to_string(c.num) + ").counter",
             "\"" + c.counter + "\" is not a checkout counter");
      return done();
    }
  if (!d.FindArea("CheckoutCounter0") || !d.FindArea("CheckoutCounter1")) {
    r.Fail("areas", "the scene needs CheckoutCounter0 and CheckoutCounter1");
    return done();
  }
  // Clears text left in the caller's string by an earlier failure, so an empty error goes with
  // success.
  if (error) error->clear();
  return d;
}

}  // namespace

// Both name and text must match for a cached result, so a changed file is parsed afresh. Failures
// are not stored: bad text is parsed again on each call and reports its error each time. Callers
// get their own copy and may change it freely.
std::optional<SceneDescription> ParseSceneDescription(const std::string& text, const std::string& fileName,
                                                      std::string* error) {
  // The start reads each shop's scene more than once (checked, priced, built): a text
  // already read well under the same name is not parsed again.
  struct Parsed {
    std::string fileName, text;
    SceneDescription description;
  };
  static std::mutex mutex;
  static std::vector<Parsed> parsed;
  {
    // The lock covers the search and the copy but is released before parsing, so a slow parse does
    // not block other threads. Two threads may then parse the same text at once and both store it;
    // the entries are equal, and the search takes the first.
    const std::lock_guard<std::mutex> lock(mutex);
    for (const Parsed& p : parsed)
      if (p.fileName == fileName && p.text == text) {
        if (error) error->clear();
        return p.description;
      }
  }
  std::optional<SceneDescription> d = Parse(text, fileName, error);
  if (d) {
    const std::lock_guard<std::mutex> lock(mutex);
    // Keeps at most four results by dropping the one stored longest ago; a cache hit does not
    // renew an entry's place.
    if (parsed.size() >= 4) parsed.erase(parsed.begin());
    parsed.push_back({fileName, text, *d});
  }
  return d;
}
