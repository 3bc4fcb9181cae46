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

}  // namespace

int Localization::LoadFolder(const std::string& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
  if (ec) {
    Log::Write("Localization: cannot read the folder " + dir + ": " + ec.message());
    return 0;
  }
  std::sort(files.begin(), files.end());
  int read = 0;
  for (const auto& file : files) {
    const std::optional<std::string> text = ReadFile(file.string());
    TermReader reader;
    if (!text || !nlohmann::json::sax_parse(*text, &reader) || !reader.isObject) {
      Log::Write("Localization: skipped " + file.string() + ": not a readable JSON object of terms");
      continue;
    }
    T().terms[file.stem().string()] = std::move(reader.terms);
    ++read;
  }
  RebuildLanguageList();
  return read;
}

void Localization::SetTerms(const std::string& language, std::map<std::string, std::string> terms) {
  T().terms[language] = std::move(terms);
  RebuildLanguageList();
}

void Localization::Clear() {
  Tables& t = T();
  t.terms.clear();
  t.languages.clear();
  t.current = kEnglish;
  ++t.revision;
}

const std::vector<std::string>& Localization::Languages() { return T().languages; }

void Localization::SetLanguage(const std::string& language) {
  T().current = language;
  ++T().revision;
}

const std::string& Localization::CurrentLanguage() { return T().current; }

std::string Localization::Get(const std::string& term) {
  if (const std::string* text = Find(T().current, term)) return *text;
  if (const std::string* text = Find(kEnglish, term)) return *text;
  return term;
}

bool Localization::HasTerm(const std::string& language, const std::string& term) {
  const Tables& t = T();
  const auto lang = t.terms.find(language);
  return lang != t.terms.end() && lang->second.count(term) > 0;
}

int Localization::revision() { return T().revision; }

}  // namespace engine
