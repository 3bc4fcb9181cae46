// The device: its language (from the process locale), the screen size, and the
// keep-awake and run-in-background settings the loader asks for.
#pragma once

#include <string>

namespace engine {

class Device {
 public:
  // The device language's English display name ("Chinese", "German", "English"...),
  // from LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order (LANGUAGE counts only
  // when the locale is not plain C, as the C library has it); "" when unknown.
  static std::string DisplayLanguage();
  static void SetDisplayLanguageOverride(const std::string& name);  // tests
  static void ClearOverride();
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int w, int h);
  static bool keepAwake;
  static bool runInBackground;
};

}  // namespace engine
