// What the Scene1 builder made, by save key ("SunflowerRack0", "Employee1"), so
// on-built lists, supplier lists and quest arrays can refer to it.
#pragma once

#include <map>
#include <string>

class Area;
class Character;

struct SceneIndex {
  std::map<std::string, Area*> areas;
  std::map<std::string, Character*> characters;

  Area* FindArea(const std::string& key) const {
    auto it = areas.find(key);
    return it == areas.end() ? nullptr : it->second;
  }
  Character* FindCharacter(const std::string& key) const {
    auto it = characters.find(key);
    return it == characters.end() ? nullptr : it->second;
  }
};
