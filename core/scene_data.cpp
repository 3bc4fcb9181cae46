/*
 * Stores per-shop values under keys built by FullKey and converts area, sign-in and task records
 * to and from JSON. Area records are read leniently: damaged members are repaired and reported,
 * and only text that yields no object is refused. Sign-in and task records are strict and fail
 * when a required member is missing or has the wrong type.
 */
#include "core/scene_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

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

// Accepts only a JSON integer within 32 bits; 2.0 is stored as a float and is refused like a
// string or a missing member.
std::optional<std::int32_t> ReadInt32(const nlohmann::json& j, const char* member) {
  auto it = j.find(member);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

namespace {
// Parses without exceptions and returns a null value for broken text or for valid JSON that is not
// an object, so callers need just one is_null test.
nlohmann::json ParseObject(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nlohmann::json();
  return j;
}

// The text with each bare NaN, Infinity or -Infinity (which JSON has no form for, but
// other writers put down) replaced by null, so the members around it can still be read.
std::string WithoutNonFiniteWords(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      out += c;
      // An escaped character is copied together with its backslash, so \" does not end the string
      // and words inside strings stay untouched.
      if (c == '\\' && i + 1 < text.size())
        out += text[++i];
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') inString = true;
    bool replaced = false;
    // The signed form needs its own entry: otherwise the minus would be copied first and leave
    // -null, which is not valid JSON.
    for (const std::string_view word : {"-Infinity", "Infinity", "NaN"}) {
      if (text.compare(i, word.size(), word) == 0) {
        out += "null";
        // The loop's own ++i steps past the last character of the word.
        i += word.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += c;
  }
  return out;
}

// The text is rewritten only after a plain parse fails, so valid JSON is read exactly as stored.
nlohmann::json ParseObjectLeniently(const std::string& text) {
  nlohmann::json j = ParseObject(text);
  return j.is_null() ? ParseObject(WithoutNonFiniteWords(text)) : j;
}

// A whole number as it was meant to be stored: beyond 32 bits the nearest bound, a
// fraction its whole part. Nothing when absent or no number. `exact` tells whether it
// was a plain 32-bit whole number.
std::optional<std::int32_t> ReadWholeNumber(const nlohmann::json& j, const char* member, bool& exact) {
  exact = false;
  auto it = j.find(member);
  if (it == j.end()) return std::nullopt;
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // signed 64-bit range would not survive the int64 read below. For example, 3000000000 gives
  // 2147483647 with exact false.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    exact = v <= static_cast<std::uint64_t>(kMax);
    return exact ? static_cast<std::int32_t>(v) : kMax;
  }
  if (it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    exact = v >= kMin && v <= kMax;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kMin, kMax));
  }
  if (it->is_number_float()) {
    // Truncation goes toward zero, so 2.9 gives 2 and -2.9 gives -2. For floats exact stays false,
    // even for 3.0, so the caller reports the member as mended.
    const double v = std::trunc(it->get<double>());
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<std::int32_t>(std::clamp<double>(v, kMin, kMax));
  }
  return std::nullopt;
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

std::optional<AreaData> AreaData::FromJson(const std::string& text, std::int32_t price,
                                           std::vector<std::string>* mended) {
  const nlohmann::json j = ParseObjectLeniently(text);
  if (j.is_null()) return std::nullopt;
  auto note = [mended](const char* member) {
    if (mended) mended->emplace_back(member);
  };
  // Reads one member and adds its name to the mended list when it was absent, not a number, or had
  // to be adjusted.
  auto read = [&](const char* member) {
    bool exact = false;
    auto v = ReadWholeNumber(j, member, exact);
    if (!exact) note(member);
    return v;
  };
  AreaData d;
  // Read before the state, because a state that cannot be used is inferred from the money still
  // needed.
  const auto need = read("needMoney");
  // Only a state stored exactly is taken as it is: 1.5 tells neither offered nor built.
  bool stateExact = false;
  const auto state = ReadWholeNumber(j, "areaState", stateExact);
  // An exact read implies a value is present, so the dereference is valid; the range covers Hide,
  // Wait and Build.
  if (stateExact && *state >= 0 && *state <= 2) {
    d.areaState = static_cast<AreaState>(*state);
  } else {
    note("areaState");
    // A bad state with needMoney 0 becomes Build; with 50, or with no readable amount, it becomes
    // Wait. Hide is not inferred.
    d.areaState = need && *need <= 0 ? AreaState::Build : AreaState::Wait;
  }
  // A lost amount follows the state: a built area owes nothing, any other starts again at the full
  // price passed in.
  d.needMoney = need ? *need : (d.areaState == AreaState::Build ? 0 : price);
  d.pushCount = read("pushCount").value_or(0);
  d.pushCount1 = read("pushCount1").value_or(0);
  d.getCount = read("getCount").value_or(0);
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

// Both dates and signInCount are required, and the dates must parse as ISO text. Only
// fullSignInTimes may be missing or unreadable, and it then counts as 0.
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

// Every check comes before the first assignment, so on false the caller's record keeps its earlier
// contents.
bool TaskData::FromJson(const std::string& text, TaskData& into) {
  auto j = ParseObject(text);
  if (j.is_null()) return false;
  auto type = ReadInt32(j, "taskType");
  auto cur = ReadInt32(j, "curCount");
  auto req = ReadInt32(j, "requestCount");
  auto acq = j.find("isAcquired");
  if (!type || !cur || !req || acq == j.end() || !acq->is_boolean()) return false;
  // Milk serves as the upper bound for the cast, so a task type added after it needs this limit
  // moved too.
  if (*type < 0 || *type > static_cast<std::int32_t>(TaskType::Milk)) return false;
  into.taskType = static_cast<TaskType>(*type);
  into.curCount = *cur;
  into.requestCount = *req;
  into.isAcquired = acq->get<bool>();
  return true;
}
