#include "app/save_report.h"

#include "engine/files.h"
#include "engine/prefs.h"

void PrintSave(std::ostream& out) {
  static const char* kTypeNames[] = {"int", "float", "string"};
  for (const auto& e : engine::Prefs::Global().AllEntries())
    out << e.key << '\t' << kTypeNames[static_cast<int>(e.type)] << '\t' << e.value << '\n';
  for (int i = 0; i < 3; ++i) {
    std::string name = "TaskData" + std::to_string(i) + ".SaveData";
    auto text = engine::ReadFile(engine::DataFolder::Path() + "/" + name);
    out << name << '\t' << (text ? *text : std::string("(none)")) << '\n';
  }
}
