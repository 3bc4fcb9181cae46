// Term lookup with fallback, the language list and loading translation files.
#include "engine/localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Localization;

namespace {

// Exercises the translation store through two ways in: terms handed over directly with SetTerms,
// and JSON files written to a temporary folder and loaded from there. Results are read back
// through Get, HasTerm and Languages. The store is static and shared by the whole process, so the
// fixture clears it on both sides of each test, and languages or terms from one test cannot decide
// the next. Tests that expect complaints create the log capture before loading, since the lines
// are produced during the load or at a later first use.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { Localization::Clear(); }
  void TearDown() override { Localization::Clear(); }
};

TEST_F(LocalizationTest, LookupFallsBackToEnglishThenToTheKey) {
  Localization::SetTerms("English", {{"StrTipMoney", "Not enough money"}, {"StrHire", "Hire"}});
  // The two tables share only StrTipMoney. StrHire exists in English alone, and StrBlank in German
  // alone with an empty text, so each lookup below takes a different route.
  Localization::SetTerms("German", {{"StrTipMoney", "Nicht genug Geld"}, {"StrBlank", ""}});
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
  EXPECT_EQ(Localization::Get("StrTipMoney"), "Not enough money");

  Localization::SetLanguage("German");
  EXPECT_EQ(Localization::CurrentLanguage(), "German");
  EXPECT_EQ(Localization::Get("StrTipMoney"), "Nicht genug Geld");
  EXPECT_EQ(Localization::Get("StrHire"), "Hire");
  // An empty text counts as untranslated for Get: German holds "", English has no such term, so
  // the key itself comes back.
  EXPECT_EQ(Localization::Get("StrBlank"), "StrBlank");
  EXPECT_EQ(Localization::Get("StrUnknown"), "StrUnknown");

  Localization::SetLanguage("Klingon");  // nothing loaded for it
  EXPECT_EQ(Localization::Get("StrTipMoney"), "Not enough money");
  // HasTerm looks in the named language only, without the English fallback, and it does count a
  // blank text as present.
  EXPECT_TRUE(Localization::HasTerm("German", "StrBlank"));
  EXPECT_FALSE(Localization::HasTerm("German", "StrHire"));
  EXPECT_FALSE(Localization::HasTerm("Klingon", "StrHire"));
}

TEST_F(LocalizationTest, LanguagesAreSortedWithEnglishFirst) {
  // A language with no terms at all is still listed. The names go in unsorted, so the order
  // checked below cannot come from insertion.
  for (const char* name : {"German", "ChineseSimplified", "English", "Arabic"}) Localization::SetTerms(name, {});
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Arabic", "ChineseSimplified", "German"}));
  Localization::Clear();
  // With no English loaded nothing is put in front, and the order is plainly alphabetical.
  Localization::SetTerms("Russian", {});
  Localization::SetTerms("French", {});
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"French", "Russian"}));
}

TEST_F(LocalizationTest, EverySetLanguageBumpsTheRevision) {
  // Later values are compared with this start, so the test does not depend on Clear resetting the
  // counter.
  const int start = Localization::revision();
  Localization::SetLanguage("German");
  EXPECT_EQ(Localization::revision(), start + 1);
  // Choosing the language already in use counts too: the revision tells that SetLanguage ran, not
  // that the language differs.
  Localization::SetLanguage("German");
  EXPECT_EQ(Localization::revision(), start + 2);
  Localization::SetTerms("German", {{"a", "b"}});  // new terms are no language change
  EXPECT_EQ(Localization::revision(), start + 2);
}

TEST_F(LocalizationTest, LoadFolderReadsEachLanguageFileAndSkipsUnreadableOnes) {
  std::string pattern = (fs::temp_directory_path() / "i18n-test-XXXXXX").string();
  // mkdtemp fills in the six X characters in place, so the folder's path may be taken from the
  // string only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the load.
  std::ofstream(dir / "English.json") << R"({"StrHire":"Hire","StrCount":3})";
  std::ofstream(dir / "ChineseSimplified.json") << R"({"StrHire":"雇佣"})";
  std::ofstream(dir / "Broken.json") << R"({"StrHire":)";
  std::ofstream(dir / "List.json") << R"(["StrHire"])";
  std::ofstream(dir / "readme.txt") << "not a language";

  engine::Log::Capture log;
  // Of five files two count. Broken.json and List.json give one log line each, while readme.txt is
  // passed over silently.
  EXPECT_EQ(Localization::LoadFolder(dir.string()), 2);
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "ChineseSimplified"}));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.Contains("Broken.json"));
  EXPECT_TRUE(log.Contains("List.json"));
  EXPECT_FALSE(Localization::HasTerm("English", "StrCount"));  // not a text

  Localization::SetLanguage("ChineseSimplified");
  EXPECT_EQ(Localization::Get("StrHire"), "雇佣");
  fs::remove_all(dir);

  // The parent folder is already removed, so this path cannot exist. The load returns 0 and leaves
  // the two languages loaded before in place.
  EXPECT_EQ(Localization::LoadFolder((dir / "gone").string()), 0);
  EXPECT_EQ(Localization::Languages().size(), 2u);
}

// A start reads English and the language it shows, not every file: the others are
// read once asked for, and one that turns out unreadable is left out then, as before.
TEST_F(LocalizationTest, LoadingAsNeededReadsALanguageWhenItIsFirstAskedFor) {
  std::string pattern = (fs::temp_directory_path() / "i18n-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::ofstream(dir / "English.json") << R"({"StrHire":"Hire","StrFire":"Fire"})";
  std::ofstream(dir / "German.json") << R"({"StrHire":"Anstellen"})";
  std::ofstream(dir / "French.json") << R"({"StrHire":"Embaucher"})";
  std::ofstream(dir / "Broken.json") << R"({"StrHire":)";

  engine::Log::Capture log;
  // The count covers files listed, not files read: Broken.json is still among the four.
  EXPECT_EQ(Localization::LoadFolderAsNeeded(dir.string()), 4);
  EXPECT_TRUE(log.lines().empty()) << "a file other than English was read at once";
  EXPECT_TRUE(Localization::HasLanguage("English"));
  // Written after the listing: what is read is the file as it is when first needed.
  std::ofstream(dir / "German.json", std::ios::trunc) << R"({"StrHire":"Einstellen"})";
  Localization::SetLanguage("German");
  EXPECT_EQ(Localization::Get("StrHire"), "Einstellen");
  EXPECT_EQ(Localization::Get("StrFire"), "Fire");  // English still the fallback
  // French was never made current; asking for one of its terms is enough to get its file read.
  EXPECT_TRUE(Localization::HasTerm("French", "StrHire"));
  EXPECT_TRUE(log.lines().empty());

  // The list holds only readable languages: the broken file is read, logged and left out.
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "French", "German"}));
  EXPECT_TRUE(log.Contains("Broken.json"));
  EXPECT_FALSE(Localization::HasLanguage("Broken"));
  fs::remove_all(dir);
}

// English is read at once, so a start without a readable English file is told so.
TEST_F(LocalizationTest, LoadingAsNeededReadsEnglishAtOnce) {
  std::string pattern = (fs::temp_directory_path() / "i18n-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // Valid JSON, but an array instead of an object, so it parses and still yields no language.
  std::ofstream(dir / "English.json") << R"(["not", "terms"])";
  std::ofstream(dir / "German.json") << R"({"StrHire":"Anstellen"})";
  engine::Log::Capture log;
  // English has been read and rejected by now, so only German is counted.
  EXPECT_EQ(Localization::LoadFolderAsNeeded(dir.string()), 1);
  EXPECT_TRUE(log.Contains("English.json"));
  EXPECT_FALSE(Localization::HasLanguage("English"));
  EXPECT_TRUE(Localization::HasLanguage("German"));
  fs::remove_all(dir);
}

TEST_F(LocalizationTest, ALanguageFileKeepsEachTermsLastTextAndOnlyTexts) {
  std::string pattern = (fs::temp_directory_path() / "i18n-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::ofstream(dir / "English.json") << R"({"Twice":"first","Nested":{"Inner":"x","Deeper":["y"]},)"
                                         R"("Listed":["z"],"Twice":"second","Escaped":"caf\u00e9 \"ok\"",)"
                                         R"("Gone":"text","Gone":7,"Back":null,"Back":"here","Inner":"outer"})";
  std::ofstream(dir / "Text.json") << R"("just a text")";
  // Content after a complete object rejects the whole file, its first object included.
  std::ofstream(dir / "Trailing.json") << R"({"A":"a"} {"B":"b"})";
  engine::Log::Capture log;
  EXPECT_EQ(Localization::LoadFolder(dir.string()), 1);
  EXPECT_TRUE(log.Contains("Text.json"));
  EXPECT_TRUE(log.Contains("Trailing.json"));
  Localization::SetLanguage("English");
  EXPECT_EQ(Localization::Get("Twice"), "second");
  EXPECT_EQ(Localization::Get("Escaped"), "caf\u00e9 \"ok\"");
  EXPECT_EQ(Localization::Get("Back"), "here");
  EXPECT_EQ(Localization::Get("Inner"), "outer");  // the nested one is not a term
  // Nested and Listed hold an object and an array, Deeper exists only inside Nested, and Gone's
  // later 7 withdraws its earlier text.
  for (const char* none : {"Nested", "Listed", "Gone", "Deeper"})
    EXPECT_FALSE(Localization::HasTerm("English", none)) << none;
  fs::remove_all(dir);
}

}  // namespace
