// The persistent key-value preferences store (32-bit ints, floats, strings) in a
// SQLite file of the data folder. Every set is one committed write (WAL mode).
// A file that cannot be opened or fails its integrity check is moved aside with a
// time stamp and reported in the log; a fresh store is started. Nothing is deleted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class Prefs {
 public:
  enum class Type { Int = 0, Float = 1, String = 2 };
  struct Entry {
    std::string key;
    Type type;
    std::string value;  // as text
  };

  // Opens (or creates) the store at `path`; ":memory:" gives a store that is not kept.
  // When no file can be used at `path` at all, the store of this run is kept in memory
  // (and the log says so), so the game still runs.
  static std::unique_ptr<Prefs> Open(const std::string& path);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  bool HasKey(const std::string& key) const;
  // A missing key, or a key that holds another type, reads as the fallback.
  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, std::int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  std::vector<Entry> AllEntries() const;  // sorted by key
  const std::string& path() const { return path_; }
  // Set when the file found on opening was damaged and moved aside.
  const std::optional<std::string>& movedAsideTo() const { return movedAside_; }

  // The store the game uses; an in-memory store until one is set.
  static Prefs& Global();
  static void SetGlobal(std::unique_ptr<Prefs> prefs);

 private:
  Prefs() = default;
  struct Statements;  // the prepared statements of the open file
  void Write(const std::string& key, Type type, const std::string& text, std::int64_t i, double f);
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::string path_;
  std::optional<std::string> movedAside_;
};

}  // namespace engine
