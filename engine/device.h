// The device: its language (from the process locale), the screen size, the
// keep-awake and run-in-background settings the loader asks for, and vibration (the
// front end gives it a way to vibrate: a gamepad's rumble).
#pragma once

#include <functional>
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

  // Vibrates briefly (strength 0..1) through the front end's vibrator; nothing happens
  // without one (headless runs, a desktop with no rumbling pad).
  using Vibrator = std::function<void(float strength, int milliseconds)>;
  static void SetVibrator(Vibrator vibrator);
  static void Vibrate(float strength, int milliseconds);
  // How many times the game asked to vibrate since the start (tests).
  static int vibrationsAsked();
};

}  // namespace engine
