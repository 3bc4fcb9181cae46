#include "engine/device.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

std::optional<std::string> gLanguageOverride;
int gScreenWidth = 1080;
int gScreenHeight = 1920;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The locale setting that decides the messages' language, as the C library reads them.
std::string LocaleSetting() {
  std::string language = Env("LANGUAGE");
  language = language.substr(0, language.find(':'));  // a priority list: its first entry wins
  if (!language.empty()) return language;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = Env(name);
    if (!v.empty()) return v;
  }
  return "";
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
  std::string code = setting.substr(0, setting.find_first_of("_.@"));
  if (code == "C" || code == "POSIX") return "";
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
