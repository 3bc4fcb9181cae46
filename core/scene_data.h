// SceneData: keys of the preferences store scoped to the game scene ("Scene1/key"),
// and the persisted records AreaData, SignInData and TaskData with their JSON forms.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/clock.h"

class SceneData {
 public:
  static void SetSceneID(const std::string& value) { sceneID = value; }
  static const std::string& GetSceneID() { return sceneID; }
  static std::string FullKey(const std::string& key) { return sceneID + "/" + key; }

  static bool HashKey(const std::string& key);
  static std::int32_t GetInt(const std::string& key);
  static float GetFloat(const std::string& key);
  static std::string GetString(const std::string& key);
  static void SetInt(const std::string& key, std::int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

 private:
  static inline std::string sceneID = "Scene1";
};

struct AreaData {
  AreaState areaState = AreaState::Hide;
  std::int32_t needMoney = 0;
  std::int32_t pushCount = 0;
  std::int32_t pushCount1 = 0;
  std::int32_t getCount = 0;

  std::string ToJson() const;
  // Reads a saved record, keeping what can be read: a number beyond 32 bits reads as the
  // nearest bound, one with a fraction as its whole part; a member that is missing or no
  // number (null, NaN, text, a list) takes its default (needMoney: `price`, nothing for a
  // built area), and a state that cannot be read is told from the debt (none: built,
  // else offered). The members so mended are added to `mended`. Nothing only when the
  // text is no JSON object.
  static std::optional<AreaData> FromJson(const std::string& text, std::int32_t price = 0,
                                          std::vector<std::string>* mended = nullptr);
};

struct SignInData {
  engine::DateTime firstDayTime;
  std::int32_t signInCount = 0;
  engine::DateTime lastSignInTime;
  std::int32_t fullSignInTimes = 0;

  std::string ToJson() const;
  static std::optional<SignInData> FromJson(const std::string& text);
};

// Kinds of daily task, with their fixed values. Milk is drawn only in a shop that sells milk.
enum class TaskType : std::int32_t { Money = 0, Video = 1, Customer = 2, Happy = 3, Event = 4, Catch = 5, Milk = 6 };

struct TaskData {
  std::string name;  // "TaskData0", "TaskData1" or "TaskData2": selects the file
  TaskType taskType = TaskType::Money;
  std::int32_t curCount = 0;
  std::int32_t requestCount = 0;
  bool isAcquired = false;

  std::string ToJson() const;
  // Reads the four members into `into` (its name is kept); false when unreadable.
  static bool FromJson(const std::string& text, TaskData& into);
};

// Reads a 32-bit integer member; nothing when absent or not an integer in range.
std::optional<std::int32_t> ReadInt32(const nlohmann::json& j, const char* member);
