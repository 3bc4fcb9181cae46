/*
 * Translates enum values to their names and back through one table per enum. Both directions share
 * the same table, so a name written from a value reads back as that value. A table position is the
 * numeric value of its enumerator, which ties the order here to the header.
 */
#include "core/enums.h"

#include <array>

namespace {

// New names go at the position of their enum value: CowField is 16 and so stands at index 16.
// Reordering entries would change which value a stored name reads as.
constexpr std::array<std::string_view, 18> kAreaNames = {
    "SunflowerField",   "CornField",     "BeeField",      "SheepField", "SunflowerOilMachine",
    "CornFlourMachine", "BreadMachine",  "SunflowerRack", "HoneyRack",  "SunflowerOilRack",
    "CornRack",         "CornFlourRack", "WoolRack",      "BreadRack",  "CheckoutCounter",
    "RecycleCan",       "CowField",      "MilkRack"};
constexpr std::array<std::string_view, 5> kCharacterNames = {"Player", "Customer", "Employee", "Cashier", "Thief"};
constexpr std::array<std::string_view, 13> kLanguageNames = {
    "English", "ChineseSimplified", "ChineseTraditional", "Russian",    "German", "French", "Spanish",
    "Arabic",  "Portuguese",        "Japanese",           "Indonesian", "Korean", "Hindi"};
constexpr std::array<std::string_view, 8> kItemNames = {"Sunflower", "Honey", "SunflowerOil", "Corn",
                                                        "CornFlour", "Wool",  "Bread",        "Milk"};

// A value outside the table gives an empty view; a negative one becomes a huge unsigned index and
// fails the same test.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E e) {
  auto i = static_cast<std::size_t>(e);
  return i < N ? names[i] : std::string_view{};
}

// The match is exact and case-sensitive, and an unknown name gives nullopt for the caller to
// handle.
template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view ToString(AreaType t) { return NameOf(kAreaNames, t); }
std::string_view ToString(CharacterType t) { return NameOf(kCharacterNames, t); }
std::string_view ToString(Language l) { return NameOf(kLanguageNames, l); }
std::string_view ToString(ItemType t) { return NameOf(kItemNames, t); }
std::optional<AreaType> AreaTypeFromString(std::string_view n) { return ValueOf<AreaType>(kAreaNames, n); }
std::optional<Language> LanguageFromString(std::string_view n) { return ValueOf<Language>(kLanguageNames, n); }
std::optional<ItemType> ItemTypeFromString(std::string_view n) { return ValueOf<ItemType>(kItemNames, n); }
