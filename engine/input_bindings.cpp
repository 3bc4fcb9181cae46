/*
 * Maps each input action to one key and, for some actions, one gamepad button. Two live tables
 * start from the defaults; Load replaces them with the choices stored in Prefs, while Bind and
 * BindPadButton change a table and the store together. Both tables are indexed by the action's
 * number, and a key or button on the fixed lists is refused when binding and ignored when loading.
 */
#include "engine/input_bindings.h"

#include "engine/prefs.h"

namespace engine {

namespace {

// The order must match the values of InputAction. The names are also part of the store keys, so
// changing one loses touch with bindings already stored.
constexpr std::string_view kNames[kInputActionCount] = {"WalkUp", "WalkDown",  "WalkLeft",      "WalkRight",
                                                        "Close",  "FocusNext", "FocusPrevious", "FocusPress"};
constexpr std::string_view kFixed[] = {"Up", "Down", "Left", "Right", "Space", "Keypad Enter", "AC Back", "F11"};

constexpr std::string_view kFixedPad[] = {"DPadUp", "DPadDown", "DPadLeft", "DPadRight", "Start", "Back", "Guide"};

std::size_t Index(InputAction a) { return static_cast<std::size_t>(a); }

// The prefix keeps the two kinds apart in the store: "KeyWalkUp" and "PadWalkUp".
std::string StoreKey(InputAction a) { return "Key" + std::string(kNames[Index(a)]); }
std::string PadStoreKey(InputAction a) { return "Pad" + std::string(kNames[Index(a)]); }

using Table = std::array<std::string, kInputActionCount>;

// Two actions on one entry (a store edited by hand): the first keeps it, the later one
// gets its default back, or nothing when that is taken too.
void SettleClashes(Table& entries, const Table& defaults) {
  // If WalkUp is stored as "S" while WalkDown has its default "S", WalkDown is the later one; its
  // default is taken by WalkUp, so it ends up empty. Had both been "X", WalkDown would go back to
  // "S" if no other action held it. Empty entries do not clash.
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (!entries[i].empty() && entries[i] == entries[j]) {
        const std::string& fallback = defaults[i];
        bool taken = false;
        // Looks at the whole table, later entries included, so that giving back a default cannot
        // make a new clash. Entry i itself is left out because it is about to be replaced.
        for (std::size_t k = 0; k < entries.size(); ++k) taken = taken || (k != i && entries[k] == fallback);
        entries[i] = taken ? "" : fallback;
        break;
      }
}

const Table& DefaultKeys() {
  static const Table kDefaults = {"W", "S", "A", "D", "Escape", "Tab", "Shift+Tab", "Return"};
  return kDefaults;
}

const Table& DefaultPadButtons() {
  // The four walk actions have no button here, and HasPadButton reads that as "cannot be bound on
  // a pad".
  static const Table kDefaults = {"", "", "", "", "B", "RB", "LB", "A"};
  return kDefaults;
}

}  // namespace

std::string_view InputBindings::Name(InputAction action) { return kNames[Index(action)]; }

const std::string& InputBindings::DefaultKey(InputAction action) { return DefaultKeys()[Index(action)]; }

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

// Only Bound changes anything. `holder` may be null and is written only for TakenByAction, so the
// caller can name the action that has the key.
InputBindings::BindResult InputBindings::Bind(InputAction action, const std::string& key, InputAction* holder) {
  if (Key(action) == key) return BindResult::Unchanged;
  if (key.empty() || IsFixedKey(key)) return BindResult::FixedKey;
  // The action itself cannot turn up here, since its own key already returned Unchanged.
  if (const auto other = ActionOf(key)) {
    if (holder) *holder = *other;
    return BindResult::TakenByAction;
  }
  Keys()[Index(action)] = key;
  Prefs::Global().SetString(StoreKey(action), key);
  return BindResult::Bound;
}

bool InputBindings::HasPadButton(InputAction action) { return !DefaultPadButton(action).empty(); }

const std::string& InputBindings::DefaultPadButton(InputAction action) { return DefaultPadButtons()[Index(action)]; }

std::array<std::string, kInputActionCount>& InputBindings::PadButtons() {
  static Table buttons = DefaultPadButtons();
  return buttons;
}

const std::string& InputBindings::PadButton(InputAction action) { return PadButtons()[Index(action)]; }

std::optional<InputAction> InputBindings::ActionOfPadButton(std::string_view button) {
  // Without this, an empty name would match the first action that has no button.
  if (button.empty()) return std::nullopt;
  for (int i = 0; i < kInputActionCount; ++i)
    if (PadButtons()[static_cast<std::size_t>(i)] == button) return static_cast<InputAction>(i);
  return std::nullopt;
}

bool InputBindings::IsFixedPadButton(std::string_view button) {
  for (std::string_view f : kFixedPad)
    if (f == button) return true;
  return false;
}

InputBindings::BindResult InputBindings::BindPadButton(InputAction action, const std::string& button,
                                                       InputAction* holder) {
  // Tested before Unchanged, so an action without a pad button answers FixedKey even when asked
  // for the empty button it already has.
  if (!HasPadButton(action) || button.empty() || IsFixedPadButton(button)) return BindResult::FixedKey;
  if (PadButton(action) == button) return BindResult::Unchanged;
  if (const auto other = ActionOfPadButton(button)) {
    if (holder) *holder = *other;
    return BindResult::TakenByAction;
  }
  PadButtons()[Index(action)] = button;
  Prefs::Global().SetString(PadStoreKey(action), button);
  return BindResult::Bound;
}

void InputBindings::Reset() {
  for (int i = 0; i < kInputActionCount; ++i) {
    const auto a = static_cast<InputAction>(i);
    Keys()[Index(a)] = DefaultKey(a);
    PadButtons()[Index(a)] = DefaultPadButton(a);
    // The stored choices are deleted rather than overwritten with defaults, so a later Load falls
    // back to whatever the defaults are then.
    Prefs::Global().DeleteKey(StoreKey(a));
    Prefs::Global().DeleteKey(PadStoreKey(a));
  }
}

// Fills each table completely before settling clashes, because a clash can only be judged against
// all the entries. The settled result stays in memory; the store is not rewritten.
void InputBindings::Load() {
  auto& keys = Keys();
  for (int i = 0; i < kInputActionCount; ++i) {
    const auto a = static_cast<InputAction>(i);
    const std::string stored = Prefs::Global().GetString(StoreKey(a));
    // An empty value counts as nothing stored, and a fixed key in the store gives way to the
    // default.
    keys[Index(a)] = stored.empty() || IsFixedKey(stored) ? DefaultKey(a) : stored;
  }
  SettleClashes(keys, DefaultKeys());
  auto& buttons = PadButtons();
  for (int i = 0; i < kInputActionCount; ++i) {
    const auto a = static_cast<InputAction>(i);
    // A button stored for an action that has no pad button is not even read.
    const std::string stored = HasPadButton(a) ? Prefs::Global().GetString(PadStoreKey(a)) : "";
    buttons[Index(a)] = stored.empty() || IsFixedPadButton(stored) ? DefaultPadButton(a) : stored;
  }
  SettleClashes(buttons, DefaultPadButtons());
}

}  // namespace engine
