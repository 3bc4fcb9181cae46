/*
 * Keeps process-wide device state: a vibration callback, a language override, the screen size and
 * two flags. DisplayLanguage takes the override if there is one; otherwise LocaleSetting picks a
 * locale from the environment and EnglishName turns its language code into a name. Nothing here is
 * locked.
 */
#include "engine/device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

Device::Vibrator& TheVibrator() {
  static Device::Vibrator vibrator;
  return vibrator;
}
int vibrationsAsked_ = 0;

}  // namespace

// Replaces the earlier vibrator; an empty one turns vibration off.
void Device::SetVibrator(Vibrator vibrator) { TheVibrator() = std::move(vibrator); }

void Device::Vibrate(float strength, int milliseconds) {
  // Counted before the check, so requests show up even with no vibrator set. Calling an empty
  // std::function would throw.
  ++vibrationsAsked_;
  if (TheVibrator()) TheVibrator()(strength, milliseconds);
}

int Device::vibrationsAsked() { return vibrationsAsked_; }

namespace {

// Optional, so that an override of "" (an unknown language) differs from no override.
std::optional<std::string> gLanguageOverride;
int gScreenWidth = 1080;
int gScreenHeight = 1920;

std::string Env(const char* name) {
  // getenv gives null for an unset variable; unset and empty both come out as "".
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool IsPlainC(const std::string& locale) {
  // Cuts at the first separator, so "C.UTF-8" counts as plain C too.
  const std::string code = locale.substr(0, locale.find_first_of("_.@"));
  return code == "C" || code == "POSIX";
}

// The locale setting that decides the messages' language, as the C library reads them:
// the locale from LC_ALL, LC_MESSAGES and LANG (the first one set), overridden by the
// first entry of the LANGUAGE priority list unless that locale is plain C.
std::string LocaleSetting() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Env(name);
    if (!locale.empty()) break;
  }
  if (!locale.empty() && IsPlainC(locale)) return locale;
  const std::string list = Env("LANGUAGE");
  for (std::size_t start = 0; start < list.size();) {
    // min turns "not found" into the end of the list. Empty entries are skipped: ":de:fr" gives
    // "de".
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start) return list.substr(start, end - start);
    start = end + 1;
  }
  return locale;
}

std::string EnglishName(const std::string& code) {
  static const struct {
    const char* code;
    const char* name;
  } kNames[] = {{"en", "English"}, {"zh", "Chinese"}, {"de", "German"},     {"fr", "French"},   {"ru", "Russian"},
                {"es", "Spanish"}, {"ar", "Arabic"},  {"pt", "Portuguese"}, {"ja", "Japanese"}, {"id", "Indonesian"},
                {"ko", "Korean"},  {"hi", "Hindi"},   {"it", "Italian"}};
  for (const auto& n : kNames)
    if (code == n.code) return n.name;
  return "";
}

}  // namespace

bool Device::keepAwake = false;
bool Device::runInBackground = false;

std::string Device::DisplayLanguage() {
  if (gLanguageOverride) return *gLanguageOverride;
  const std::string setting = LocaleSetting();
  // "zh_CN.UTF-8@pinyin" -> "zh"
  if (IsPlainC(setting)) return "";
  std::string code = setting.substr(0, setting.find_first_of("_.@"));
  // tolower is undefined for negative char values, hence the cast to unsigned char.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return EnglishName(code);
}

void Device::SetDisplayLanguageOverride(const std::string& name) { gLanguageOverride = name; }
void Device::ClearOverride() { gLanguageOverride.reset(); }
int Device::screenWidth() { return gScreenWidth; }
int Device::screenHeight() { return gScreenHeight; }

void Device::SetScreenSize(int w, int h) {
  gScreenWidth = w;
  gScreenHeight = h;
}

}  // namespace engine
