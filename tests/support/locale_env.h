// LocaleEnv: clears the four locale variables the device language is read from for the
// life of a test, lets the test set them, and puts the originals back when it ends.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace test_support {

class LocaleEnv {
 public:
  static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

  LocaleEnv() {
    for (int i = 0; i < 4; ++i) {
      const char* v = getenv(kVars[i]);
      saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(kVars[i]);
    }
  }
  ~LocaleEnv() {
    for (int i = 0; i < 4; ++i) Put(kVars[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  LocaleEnv(const LocaleEnv&) = delete;
  LocaleEnv& operator=(const LocaleEnv&) = delete;

  // Values in the order of kVars; a null one is left unset.
  static void Set(const char* const (&values)[4]) {
    for (int i = 0; i < 4; ++i) Put(kVars[i], values[i]);
  }

 private:
  static void Put(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::optional<std::string> saved_[4];
};

}  // namespace test_support
