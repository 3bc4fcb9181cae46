// The device language from the process locale, and the device defaults.
#include "engine/device.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "support/locale_env.h"

using engine::Device;

namespace {

// Clears the locale variables for a test and puts the originals back afterwards.
class DeviceLanguageTest : public ::testing::Test {
 protected:
  // The override is static and would otherwise hide the locale from the tests that follow.
  void TearDown() override { Device::ClearOverride(); }
  test_support::LocaleEnv locale_;
};

TEST_F(DeviceLanguageTest, TheFirstSetLocaleVariableDecides) {
  // The first four columns are LANGUAGE, LC_ALL, LC_MESSAGES and LANG; null means not set, and an
  // empty string means set to nothing. Empty variables are passed over, but a C locale is an
  // answer: with LC_ALL at C and LANG at German the result is empty, not German. A code with no
  // known name, such as nl, gives an empty result too.
  const struct {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "German"},
      {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "Chinese"},
      {nullptr, nullptr, nullptr, "zh_TW", "Chinese"},
      {nullptr, nullptr, nullptr, "it_IT@euro", "Italian"},
      {nullptr, nullptr, nullptr, "en", "English"},
      {nullptr, nullptr, nullptr, "nl_NL.UTF-8", ""},
      {nullptr, nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, "C.UTF-8", ""},
      {"fr:en", nullptr, nullptr, "de_DE.UTF-8", "French"},
      {"pt_BR:pt", "de_DE.UTF-8", nullptr, nullptr, "Portuguese"},
      {"", "ru_RU.UTF-8", nullptr, "de_DE.UTF-8", "Russian"},
      {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "Japanese"},
      {nullptr, "C", nullptr, "de_DE.UTF-8", ""},
      {nullptr, "", "", "ko_KR.UTF-8", "Korean"},
      // Several set at once: LC_ALL before LC_MESSAGES before LANG.
      {nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", nullptr, "German"},
      {nullptr, "es_ES.UTF-8", "ko_KR.UTF-8", "ru_RU.UTF-8", "Spanish"},
      {nullptr, nullptr, "ko_KR.UTF-8", "ru_RU.UTF-8", "Korean"},
      {"", "fr_FR.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "French"},
      // A plain C locale turns the LANGUAGE list off; an empty entry of the list is skipped.
      {"de", "C", nullptr, nullptr, ""},
      {"de:fr", nullptr, nullptr, "POSIX", ""},
      {":ja:fr", nullptr, nullptr, "de_DE.UTF-8", "Japanese"},
      {"es", nullptr, nullptr, nullptr, "Spanish"},
  };
  for (const auto& c : cases) {
    // Same order as the columns of the table, since the values are passed by position alone.
    const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
    test_support::LocaleEnv::Set(values);
    // The message names the failing row. Null pointers are swapped for a dash because streaming a
    // null character pointer is undefined.
    EXPECT_EQ(Device::DisplayLanguage(), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
        << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST_F(DeviceLanguageTest, EachKnownLanguageCodeHasItsEnglishName) {
  const std::pair<const char*, const char*> names[] = {
      {"en", "English"}, {"zh", "Chinese"}, {"de", "German"},     {"fr", "French"},   {"ru", "Russian"},
      {"es", "Spanish"}, {"ar", "Arabic"},  {"pt", "Portuguese"}, {"ja", "Japanese"}, {"id", "Indonesian"},
      {"ko", "Korean"},  {"hi", "Hindi"},   {"it", "Italian"}};
  for (const auto& [code, name] : names) {
    // The region is made up, so the name can come only from the part before the underscore. Each
    // turn overwrites LANG, the only one of the variables set here.
    setenv("LANG", (std::string(code) + "_XX.UTF-8").c_str(), 1);
    EXPECT_EQ(Device::DisplayLanguage(), name) << code;
  }
}

TEST_F(DeviceLanguageTest, AnOverrideWinsUntilCleared) {
  setenv("LANG", "de_DE.UTF-8", 1);
  Device::SetDisplayLanguageOverride("Chinese");
  EXPECT_EQ(Device::DisplayLanguage(), "Chinese");
  // LANG is still German underneath, so clearing the override shows the locale again and not an
  // empty language.
  Device::ClearOverride();
  EXPECT_EQ(Device::DisplayLanguage(), "German");
}

TEST(DeviceTest, DefaultsAreAPortraitScreenAndNoSleepSettings) {
  EXPECT_FALSE(Device::keepAwake);
  EXPECT_FALSE(Device::runInBackground);
  EXPECT_EQ(Device::screenWidth(), 1080);
  EXPECT_EQ(Device::screenHeight(), 1920);
  Device::SetScreenSize(720, 1280);
  EXPECT_EQ(Device::screenWidth(), 720);
  EXPECT_EQ(Device::screenHeight(), 1280);
  // The screen size belongs to the process, not to a test, so the default is put back for whatever
  // runs next.
  Device::SetScreenSize(1080, 1920);
}

}  // namespace
