// Localization: the current language by name, term lookup with fallback to English
// and then to the key itself. Translations live in assets/i18n/<Language>.json as
// one object of term -> text.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class Localization {
 public:
  // Reads every <Language>.json of the folder; returns the number of languages read.
  static int LoadFolder(const std::string& dir);
  // The same as seen from outside, but reads English at once and every other language
  // the first time a text, a term or the list of languages asks for it (a start shows
  // one language, the others wait until chosen); a file that turns out unreadable then
  // is logged and left out, like one LoadFolder skips. Returns the number of language
  // files found, English counted only when readable.
  static int LoadFolderAsNeeded(const std::string& dir);
  // Replaces the terms of one language (tests, tools).
  static void SetTerms(const std::string& language, std::map<std::string, std::string> terms);
  // Forgets every language and goes back to English (tests).
  static void Clear();
  // Sorted by name, English first; only languages whose file was readable.
  static const std::vector<std::string>& Languages();
  static void SetLanguage(const std::string& language);
  static const std::string& CurrentLanguage();
  // An empty translation counts as missing and falls back like one.
  static std::string Get(const std::string& term);
  static bool HasTerm(const std::string& language, const std::string& term);
  // Whether the language's file was read (reading it first when it waits to be).
  static bool HasLanguage(const std::string& language);
  // Bumped on every language change, so a text cache knows when to refresh.
  static int revision();
};

}  // namespace engine
