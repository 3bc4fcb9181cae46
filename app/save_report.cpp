/*
 * Writes the save to a stream as tab-separated text: the preference entries with their types by
 * name, then the task files.
 */
#include "app/save_report.h"

#include <string>

#include "engine/files.h"
#include "engine/prefs.h"

namespace {
std::string TypeName(engine::Prefs::Type type) {
  switch (type) {
    case engine::Prefs::Type::Int:
      return "int";
    case engine::Prefs::Type::Float:
      return "float";
    case engine::Prefs::Type::String:
      return "string";
  }
  // Written by something else than this game; the game reads it as absent.
  return "unknown type " + std::to_string(static_cast<int>(type));
}
}  // namespace

void PrintSave(std::ostream& out) {
  for (const auto& e : engine::Prefs::Global().AllEntries())
    out << e.key << '\t' << TypeName(e.type) << '\t' << e.value << '\n';
  // Reads TaskData0.SaveData to TaskData2.SaveData; one that cannot be read still gets its line,
  // and a text with line breaks spreads over several.
  for (int i = 0; i < 3; ++i) {
    std::string name = "TaskData" + std::to_string(i) + ".SaveData";
    auto text = engine::ReadFile(engine::DataFolder::Path() + "/" + name);
    out << name << '\t' << (text ? *text : std::string("(none)")) << '\n';
  }
}
