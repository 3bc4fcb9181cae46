#include "core/scene_data.h"

#include <limits>

#include "engine/log.h"
#include "engine/prefs.h"

bool SceneData::HashKey(const std::string& key) { return engine::Prefs::Global().HasKey(FullKey(key)); }
std::int32_t SceneData::GetInt(const std::string& key) { return engine::Prefs::Global().GetInt(FullKey(key)); }
float SceneData::GetFloat(const std::string& key) { return engine::Prefs::Global().GetFloat(FullKey(key)); }
std::string SceneData::GetString(const std::string& key) { return engine::Prefs::Global().GetString(FullKey(key)); }
void SceneData::SetInt(const std::string& key, std::int32_t v) { engine::Prefs::Global().SetInt(FullKey(key), v); }
void SceneData::SetFloat(const std::string& key, float v) { engine::Prefs::Global().SetFloat(FullKey(key), v); }
void SceneData::SetString(const std::string& key, const std::string& v) {
  engine::Prefs::Global().SetString(FullKey(key), v);
}

std::optional<std::int32_t> ReadInt32(const nlohmann::json& j, const char* member) {
  auto it = j.find(member);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

namespace {
nlohmann::json ParseObject(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nlohmann::json();
  return j;
}
}  // namespace

std::string AreaData::ToJson() const {
  nlohmann::json j;
  j["areaState"] = static_cast<std::int32_t>(areaState);
  j["needMoney"] = needMoney;
  j["pushCount"] = pushCount;
  j["pushCount1"] = pushCount1;
  j["getCount"] = getCount;
  return j.dump();
}

std::optional<AreaData> AreaData::FromJson(const std::string& text) {
  auto j = ParseObject(text);
  if (j.is_null()) return std::nullopt;
  auto state = ReadInt32(j, "areaState");
  auto need = ReadInt32(j, "needMoney");
  auto push = ReadInt32(j, "pushCount");
  auto push1 = ReadInt32(j, "pushCount1");
  auto get = ReadInt32(j, "getCount");
  if (!state || !need || !push || !push1 || !get) return std::nullopt;
  if (*state < 0 || *state > 2) return std::nullopt;
  AreaData d;
  d.areaState = static_cast<AreaState>(*state);
  d.needMoney = *need;
  d.pushCount = *push;
  d.pushCount1 = *push1;
  d.getCount = *get;
  return d;
}

std::string SignInData::ToJson() const {
  nlohmann::json j;
  j["firstDayTime"] = firstDayTime.ToIso();
  j["signInCount"] = signInCount;
  j["lastSignInTime"] = lastSignInTime.ToIso();
  j["fullSignInTimes"] = fullSignInTimes;
  return j.dump();
}

std::optional<SignInData> SignInData::FromJson(const std::string& text) {
  auto j = ParseObject(text);
  if (j.is_null()) return std::nullopt;
  auto count = ReadInt32(j, "signInCount");
  auto full = ReadInt32(j, "fullSignInTimes");
  if (!count || !j.contains("firstDayTime") || !j["firstDayTime"].is_string() || !j.contains("lastSignInTime") ||
      !j["lastSignInTime"].is_string())
    return std::nullopt;
  auto first = engine::DateTime::ParseIso(j["firstDayTime"].get<std::string>());
  auto last = engine::DateTime::ParseIso(j["lastSignInTime"].get<std::string>());
  if (!first || !last) return std::nullopt;
  SignInData d;
  d.firstDayTime = *first;
  d.signInCount = *count;
  d.lastSignInTime = *last;
  d.fullSignInTimes = full.value_or(0);
  return d;
}

std::string TaskData::ToJson() const {
  nlohmann::json j;
  j["taskType"] = static_cast<std::int32_t>(taskType);
  j["curCount"] = curCount;
  j["requestCount"] = requestCount;
  j["isAcquired"] = isAcquired;
  return j.dump();
}

bool TaskData::FromJson(const std::string& text, TaskData& into) {
  auto j = ParseObject(text);
  if (j.is_null()) return false;
  auto type = ReadInt32(j, "taskType");
  auto cur = ReadInt32(j, "curCount");
  auto req = ReadInt32(j, "requestCount");
  auto acq = j.find("isAcquired");
  if (!type || !cur || !req || acq == j.end() || !acq->is_boolean()) return false;
  if (*type < 0 || *type > 5) return false;
  into.taskType = static_cast<TaskType>(*type);
  into.curCount = *cur;
  into.requestCount = *req;
  into.isAcquired = acq->get<bool>();
  return true;
}
