#include "engine/localization.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {

const std::string kEnglish = "English";

struct Tables {
  std::map<std::string, std::map<std::string, std::string>> terms;  // language -> term -> text
  std::map<std::string, std::string> unread;                        // language -> its file, read when first needed
  std::vector<std::string> languages;
  std::string current = kEnglish;
  int revision = 0;
};

Tables& T() {
  static Tables tables;
  return tables;
}

void RebuildLanguageList() {
  Tables& t = T();
  t.languages.clear();
  for (const auto& [language, terms] : t.terms) t.languages.push_back(language);  // map order: sorted
  const auto english = std::find(t.languages.begin(), t.languages.end(), kEnglish);
  if (english != t.languages.end()) std::rotate(t.languages.begin(), english, english + 1);
}

const std::string* Find(const std::string& language, const std::string& term) {
  const Tables& t = T();
  const auto lang = t.terms.find(language);
  if (lang == t.terms.end()) return nullptr;
  const auto text = lang->second.find(term);
  if (text == lang->second.end() || text->second.empty()) return nullptr;
  return &text->second;
}

// Collects the texts of a language file, a JSON object of term -> text, as it is read,
// without building the whole document: each term's last value counts, and a value that
// is not a text (a number, a list, an object) leaves no text for its term.
class TermReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::map<std::string, std::string> terms;
  bool isObject = false;

  bool null() override { return Other(); }
  bool boolean(bool) override { return Other(); }
  bool number_integer(number_integer_t) override { return Other(); }
  bool number_unsigned(number_unsigned_t) override { return Other(); }
  bool number_float(number_float_t, const string_t&) override { return Other(); }
  bool binary(binary_t&) override { return Other(); }
  bool string(string_t& value) override {
    if (depth_ == 1)
      terms[key_] = std::move(value);
    else if (depth_ == 0)
      return false;  // a bare text, not an object of terms
    return true;
  }
  bool start_object(std::size_t) override {
    if (depth_ == 0) isObject = true;
    if (depth_ == 1) terms.erase(key_);
    ++depth_;
    return true;
  }
  bool key(string_t& value) override {
    if (depth_ == 1) key_ = std::move(value);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) return false;  // a list, not an object of terms
    if (depth_ == 1) terms.erase(key_);
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Other() {
    if (depth_ == 0) return false;
    if (depth_ == 1) terms.erase(key_);
    return true;
  }
  int depth_ = 0;
  std::string key_;
};

// The language files of a folder, sorted; empty (and logged) when it cannot be read.
std::vector<std::filesystem::path> LanguageFiles(const std::string& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
  if (ec) {
    Log::Write("Localization: cannot read the folder " + dir + ": " + ec.message());
    return {};
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Reads one language file into the tables; false (logged) when it is not a readable
// JSON object of terms. The list of languages is not rebuilt here.
bool ReadLanguage(const std::string& language, const std::string& file) {
  Tables& t = T();
  t.unread.erase(language);
  const std::optional<std::string> text = ReadFile(file);
  TermReader reader;
  if (!text || !nlohmann::json::sax_parse(*text, &reader) || !reader.isObject) {
    Log::Write("Localization: skipped " + file + ": not a readable JSON object of terms");
    return false;
  }
  t.terms[language] = std::move(reader.terms);
  return true;
}

// Reads a language listed by LoadFolderAsNeeded the first time it is needed.
void ReadWhenUnread(const std::string& language) {
  Tables& t = T();
  if (t.unread.empty()) return;
  const auto it = t.unread.find(language);
  if (it == t.unread.end()) return;
  const std::string file = it->second;
  if (ReadLanguage(language, file)) RebuildLanguageList();
}

}  // namespace

int Localization::LoadFolder(const std::string& dir) {
  int read = 0;
  for (const auto& file : LanguageFiles(dir))
    if (ReadLanguage(file.stem().string(), file.string())) ++read;
  RebuildLanguageList();
  return read;
}

int Localization::LoadFolderAsNeeded(const std::string& dir) {
  Tables& t = T();
  const std::vector<std::filesystem::path> files = LanguageFiles(dir);
  int found = 0;
  for (const auto& file : files) {
    const std::string language = file.stem().string();
    if (language == kEnglish) {
      if (!ReadLanguage(language, file.string())) continue;
    } else {
      t.unread[language] = file.string();
    }
    ++found;
  }
  RebuildLanguageList();
  return found;
}

void Localization::SetTerms(const std::string& language, std::map<std::string, std::string> terms) {
  T().unread.erase(language);
  T().terms[language] = std::move(terms);
  RebuildLanguageList();
}

void Localization::Clear() {
  Tables& t = T();
  t.terms.clear();
  t.unread.clear();
  t.languages.clear();
  t.current = kEnglish;
  ++t.revision;
}

const std::vector<std::string>& Localization::Languages() {
  // Only the readable ones are listed: every language still unread is read now.
  Tables& t = T();
  if (!t.unread.empty()) {
    const std::map<std::string, std::string> unread = std::move(t.unread);
    t.unread.clear();
    for (const auto& [language, file] : unread) ReadLanguage(language, file);
    RebuildLanguageList();
  }
  return t.languages;
}

void Localization::SetLanguage(const std::string& language) {
  T().current = language;
  ++T().revision;
}

const std::string& Localization::CurrentLanguage() { return T().current; }

std::string Localization::Get(const std::string& term) {
  ReadWhenUnread(T().current);
  if (const std::string* text = Find(T().current, term)) return *text;
  if (const std::string* text = Find(kEnglish, term)) return *text;
  return term;
}

bool Localization::HasTerm(const std::string& language, const std::string& term) {
  ReadWhenUnread(language);
  const Tables& t = T();
  const auto lang = t.terms.find(language);
  return lang != t.terms.end() && lang->second.count(term) > 0;
}

bool Localization::HasLanguage(const std::string& language) {
  ReadWhenUnread(language);
  return T().terms.count(language) > 0;
}

int Localization::revision() { return T().revision; }

}  // namespace engine
