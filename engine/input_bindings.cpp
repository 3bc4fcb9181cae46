#include "engine/input_bindings.h"

#include "engine/prefs.h"

namespace engine {

namespace {

constexpr std::string_view kNames[kInputActionCount] = {"WalkUp", "WalkDown",  "WalkLeft",      "WalkRight",
                                                        "Close",  "FocusNext", "FocusPrevious", "FocusPress"};
constexpr std::string_view kFixed[] = {"Up", "Down", "Left", "Right", "Space", "Keypad Enter", "AC Back", "F11"};

std::size_t Index(InputAction a) { return static_cast<std::size_t>(a); }

std::string StoreKey(InputAction a) { return "Key" + std::string(kNames[Index(a)]); }

}  // namespace

std::string_view InputBindings::Name(InputAction action) { return kNames[Index(action)]; }

const std::string& InputBindings::DefaultKey(InputAction action) {
  static const std::array<std::string, kInputActionCount> kDefaults = {"W",      "S",   "A",         "D",
                                                                       "Escape", "Tab", "Shift+Tab", "Return"};
  return kDefaults[Index(action)];
}

std::array<std::string, kInputActionCount>& InputBindings::Keys() {
  static std::array<std::string, kInputActionCount> keys = [] {
    std::array<std::string, kInputActionCount> k;
    for (int i = 0; i < kInputActionCount; ++i)
      k[static_cast<std::size_t>(i)] = DefaultKey(static_cast<InputAction>(i));
    return k;
  }();
  return keys;
}

const std::string& InputBindings::Key(InputAction action) { return Keys()[Index(action)]; }

std::optional<InputAction> InputBindings::ActionOf(std::string_view key) {
  for (int i = 0; i < kInputActionCount; ++i)
    if (Keys()[static_cast<std::size_t>(i)] == key) return static_cast<InputAction>(i);
  return std::nullopt;
}

bool InputBindings::IsFixedKey(std::string_view key) {
  for (std::string_view f : kFixed)
    if (f == key) return true;
  return false;
}

InputBindings::BindResult InputBindings::Bind(InputAction action, const std::string& key, InputAction* holder) {
  if (Key(action) == key) return BindResult::Unchanged;
  if (key.empty() || IsFixedKey(key)) return BindResult::FixedKey;
  if (const auto other = ActionOf(key)) {
    if (holder) *holder = *other;
    return BindResult::TakenByAction;
  }
  Keys()[Index(action)] = key;
  Prefs::Global().SetString(StoreKey(action), key);
  return BindResult::Bound;
}

void InputBindings::Reset() {
  for (int i = 0; i < kInputActionCount; ++i) {
    const auto a = static_cast<InputAction>(i);
    Keys()[Index(a)] = DefaultKey(a);
    Prefs::Global().DeleteKey(StoreKey(a));
  }
}

void InputBindings::Load() {
  auto& keys = Keys();
  for (int i = 0; i < kInputActionCount; ++i) {
    const auto a = static_cast<InputAction>(i);
    const std::string stored = Prefs::Global().GetString(StoreKey(a));
    keys[Index(a)] = stored.empty() || IsFixedKey(stored) ? DefaultKey(a) : stored;
  }
  // Two actions on one key (a store edited by hand): the first keeps it, the later
  // one gets its default back, or no key when that is taken too.
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (!keys[i].empty() && keys[i] == keys[j]) {
        const std::string& fallback = DefaultKey(static_cast<InputAction>(i));
        keys[i] = ActionOf(fallback) ? "" : fallback;
        break;
      }
}

}  // namespace engine
