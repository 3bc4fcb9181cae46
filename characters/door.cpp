/*
 * Tracks the figures inside a doorway and triggers the animator's "Open" when one enters an empty
 * doorway and "Close" when the last is gone. The trigger events edit the list, while LateUpdate
 * catches figures that vanish without an exit event.
 */
#include "characters/door.h"

#include <algorithm>

#include "characters/character.h"

namespace {

bool IsFigure(const engine::GameObject* obj) {
  return obj->CompareTag("Player") || obj->CompareTag("Employee") || obj->CompareTag("Customer") ||
         obj->CompareTag("Thief");
}

Character* FigureOf(engine::Collider* other) {
  engine::GameObject* obj = other->gameObject();
  if (!IsFigure(obj)) return nullptr;
  return obj->GetComponentInParent<Character>();
}

// A figure destroyed or switched off never reports leaving the doorway.
bool Gone(const engine::WeakRef<Character>& ref) {
  const Character* c = ref.Get();
  return !c || c->isDestroyed() || !c->gameObject()->activeInHierarchy();
}

}  // namespace

void Door::DropGone() { std::erase_if(characterList, Gone); }

void Door::OnTriggerEnter(engine::Collider* other) {
  Character* figure = FigureOf(other);
  if (!figure) return;
  // Vanished figures go before the emptiness test, or a leftover entry would keep "Open" from
  // firing.
  DropGone();
  if (characterList.empty() && animator) animator->SetTrigger("Open");
  characterList.emplace_back(figure);
}

void Door::OnTriggerExit(engine::Collider* other) {
  Character* figure = FigureOf(other);
  if (!figure) return;
  auto it = std::find_if(characterList.begin(), characterList.end(),
                         [figure](const engine::WeakRef<Character>& ref) { return ref.Get() == figure; });
  // Removes one entry per exit, so a figure that entered with two colliders counts until both have
  // left.
  if (it != characterList.end()) characterList.erase(it);
  DropGone();
  if (characterList.empty() && animator) animator->SetTrigger("Close");
}

void Door::LateUpdate() {
  // Without this return an empty doorway would trigger "Close" again on every call.
  if (characterList.empty()) return;
  DropGone();
  if (characterList.empty() && animator) animator->SetTrigger("Close");
}
