/*
 * Polls the store's trouble text: while it is empty the plate stays hidden, otherwise it shows the
 * reason.
 */
#include "ui/save_notice.h"

#include "engine/prefs.h"

void SaveNotice::Start() { Update(); }

void SaveNotice::Update() {
  const std::string& trouble = engine::Prefs::Global().saveTrouble();
  if (plate && plate->activeSelf() != !trouble.empty()) plate->SetActive(!trouble.empty());
  if (text && !trouble.empty()) text->text = "Progress is not being saved: " + trouble;
}
