#include "render/sprites.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace render {

namespace {

using engine::Color;

Color Rgb(int r, int g, int b, int a = 255) { return Color::FromBytes(r, g, b, a); }

SpritePart Part(Prim p, float x0, float y0, float x1, float y1, Color c, float radius = 0, float rotation = 0,
                float thickness = 0) {
  SpritePart s;
  s.prim = p;
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
  s.color = c;
  s.radius = radius;
  s.rotation = rotation;
  s.thickness = thickness;
  return s;
}

bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// The words of an id: split at non-letters and where a capital follows a small letter.
std::vector<std::string> Words(const std::string& id) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < id.size(); ++i) {
    const auto ch = static_cast<unsigned char>(id[i]);
    const bool boundary =
        !std::isalpha(ch) || (i > 0 && std::isupper(ch) && std::islower(static_cast<unsigned char>(id[i - 1])));
    if (boundary && !words.back().empty()) words.emplace_back();
    if (std::isalpha(ch)) words.back() += static_cast<char>(std::tolower(ch));
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// The colour a name asks for, if any.
bool NamedColor(const std::string& s, Color& out) {
  struct Named {
    const char* word;
    Color color;
  };
  static const Named kColors[] = {
      {"green", Rgb(88, 196, 72)},  {"yellow", Rgb(255, 199, 44)}, {"orange", Rgb(255, 140, 40)},
      {"red", Rgb(228, 72, 60)},    {"blue", Rgb(64, 150, 235)},   {"purple", Rgb(150, 90, 220)},
      {"pink", Rgb(245, 120, 170)}, {"gray", Rgb(150, 150, 150)},  {"grey", Rgb(150, 150, 150)},
      {"brown", Rgb(150, 100, 60)}, {"white", Rgb(255, 255, 255)}, {"black", Rgb(30, 30, 30)},
  };
  for (const Named& n : kColors)
    if (Has(s, n.word)) {
      out = n.color;
      return true;
    }
  return false;
}

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void Button(SpriteLook& l, Color c) {
  // A raised button: darker base showing at the bottom edge, face on top.
  l.parts.push_back(Part(Prim::RoundRect, 0, 0, 1, 1, Darker(c, 0.72f), 0.45f));
  l.parts.push_back(Part(Prim::RoundRect, 0, 0.1f, 1, 1, c, 0.45f));
}

void Person(SpriteLook& l, Color body) {
  l.parts.push_back(Part(Prim::RoundRect, 0.22f, 0.05f, 0.78f, 0.55f, body, 0.8f));
  l.parts.push_back(Part(Prim::Ellipse, 0.32f, 0.52f, 0.68f, 0.88f, Rgb(250, 210, 170)));
}

}  // namespace

SpriteLook BuildSpriteLook(const std::string& rawId) {
  std::string id = rawId;
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const std::vector<std::string> words = Words(rawId);
  auto word = [&](const char* w) { return std::find(words.begin(), words.end(), w) != words.end(); };
  SpriteLook l;
  auto add = [&](SpritePart p) { l.parts.push_back(p); };
  const Color white = Rgb(255, 255, 255);
  Color named;

  if (id.empty()) {  // no sprite: a plain rectangle in the image colour
    add(Part(Prim::RoundRect, 0, 0, 1, 1, white, 0));
  } else if (Has(id, "close") || word("x") || Has(id, "cancel")) {
    add(Part(Prim::Ellipse, 0.04f, 0.04f, 0.96f, 0.96f, Rgb(228, 72, 60)));
    add(Part(Prim::RoundRect, 0.2f, 0.42f, 0.8f, 0.58f, white, 1, 45));
    add(Part(Prim::RoundRect, 0.2f, 0.42f, 0.8f, 0.58f, white, 1, -45));
  } else if (Has(id, "switch")) {
    // An on/off switch: a pill, green when on, grey when off; the knob is its own image.
    bool on = !Has(id, "off");
    add(Part(Prim::RoundRect, 0, 0, 1, 1, on ? Rgb(88, 196, 72) : Rgb(170, 170, 170), 1));
  } else if (Has(id, "btn") || Has(id, "button")) {
    Button(l, NamedColor(id, named) ? named : Rgb(88, 196, 72));
  } else if (Has(id, "joystick") || Has(id, "knob")) {
    if (Has(id, "knob") || Has(id, "handle") || Has(id, "thumb")) {
      add(Part(Prim::Ellipse, 0, 0, 1, 1, Rgb(120, 120, 120, 120)));
      add(Part(Prim::Ellipse, 0.06f, 0.06f, 0.94f, 0.94f, white));
    } else {
      add(Part(Prim::Ellipse, 0, 0, 1, 1, Rgb(255, 255, 255, 90)));
      add(Part(Prim::Ring, 0, 0, 1, 1, white, 0, 0, 0.08f));
    }
  } else if (Has(id, "sunflower") && Has(id, "oil")) {
    add(Part(Prim::RoundRect, 0.3f, 0.06f, 0.7f, 0.66f, Rgb(250, 200, 40), 0.5f));
    add(Part(Prim::RoundRect, 0.42f, 0.6f, 0.58f, 0.86f, Rgb(250, 215, 90), 0.3f));
    add(Part(Prim::RoundRect, 0.39f, 0.84f, 0.61f, 0.95f, Rgb(70, 160, 60), 0.3f));
    add(Part(Prim::Ellipse, 0.4f, 0.22f, 0.6f, 0.42f, Rgb(120, 80, 30)));
  } else if (Has(id, "sunflower")) {
    add(Part(Prim::RoundRect, 0.45f, 0.02f, 0.55f, 0.5f, Rgb(70, 160, 60), 1));
    add(Part(Prim::Star, 0.08f, 0.28f, 0.92f, 1.0f, Rgb(255, 205, 30)));
    add(Part(Prim::Ellipse, 0.34f, 0.5f, 0.66f, 0.82f, Rgb(120, 75, 30)));
  } else if (Has(id, "corn") && Has(id, "flour")) {
    add(Part(Prim::RoundRect, 0.18f, 0.05f, 0.82f, 0.8f, Rgb(238, 222, 190), 0.45f));
    add(Part(Prim::RoundRect, 0.33f, 0.76f, 0.67f, 0.88f, Rgb(160, 110, 60), 0.5f));
    add(Part(Prim::Ellipse, 0.36f, 0.25f, 0.64f, 0.55f, Rgb(250, 200, 50)));
  } else if (Has(id, "corn")) {
    add(Part(Prim::Triangle, 0.2f, 0.02f, 0.55f, 0.7f, Rgb(80, 170, 60), 0, 15));
    add(Part(Prim::Ellipse, 0.33f, 0.12f, 0.67f, 0.95f, Rgb(255, 200, 40), 0, -15));
    add(Part(Prim::Triangle, 0.45f, 0.02f, 0.8f, 0.6f, Rgb(100, 190, 70), 0, -25));
  } else if (Has(id, "honey") || Has(id, "bee")) {
    add(Part(Prim::RoundRect, 0.2f, 0.06f, 0.8f, 0.74f, Rgb(245, 165, 30), 0.4f));
    add(Part(Prim::RoundRect, 0.24f, 0.72f, 0.76f, 0.88f, Rgb(150, 95, 40), 0.4f));
    add(Part(Prim::RoundRect, 0.3f, 0.3f, 0.7f, 0.5f, Rgb(255, 230, 150), 0.4f));
  } else if (Has(id, "wool") || Has(id, "sheep")) {
    add(Part(Prim::Ellipse, 0.12f, 0.12f, 0.88f, 0.88f, Rgb(245, 240, 232)));
    add(Part(Prim::Ring, 0.26f, 0.26f, 0.74f, 0.74f, Rgb(200, 190, 180), 0, 0, 0.25f));
  } else if (Has(id, "bread")) {
    add(Part(Prim::RoundRect, 0.08f, 0.22f, 0.92f, 0.72f, Rgb(200, 130, 60), 1));
    for (int i = 0; i < 3; ++i) {
      const float x = 0.3f + 0.17f * static_cast<float>(i);
      add(Part(Prim::RoundRect, x - 0.03f, 0.4f, x + 0.03f, 0.62f, Rgb(240, 190, 120), 1, -20));
    }
  } else if (Has(id, "coin") || Has(id, "gold")) {
    add(Part(Prim::Ellipse, 0.1f, 0.1f, 0.9f, 0.9f, Rgb(250, 195, 40)));
    add(Part(Prim::Ring, 0.22f, 0.22f, 0.78f, 0.78f, Rgb(215, 150, 20), 0, 0, 0.18f));
  } else if (Has(id, "money") || Has(id, "cash") || Has(id, "dollar")) {
    add(Part(Prim::RoundRect, 0.06f, 0.22f, 0.94f, 0.78f, Rgb(80, 175, 80), 0.25f));
    add(Part(Prim::RoundRect, 0.12f, 0.3f, 0.88f, 0.7f, Rgb(120, 205, 110), 0.25f));
    add(Part(Prim::Ellipse, 0.38f, 0.34f, 0.62f, 0.66f, Rgb(60, 140, 60)));
  } else if (Has(id, "lock")) {
    add(Part(Prim::Ring, 0.28f, 0.38f, 0.72f, 0.9f, Rgb(150, 150, 160), 0, 0, 0.3f));
    add(Part(Prim::RoundRect, 0.18f, 0.08f, 0.82f, 0.6f, Rgb(250, 190, 40), 0.3f));
    add(Part(Prim::Ellipse, 0.44f, 0.26f, 0.56f, 0.4f, Rgb(120, 80, 20)));
  } else if (Has(id, "check") || word("tick") || word("done") || Has(id, "finish")) {
    add(Part(Prim::RoundRect, 0.12f, 0.36f, 0.5f, 0.5f, Rgb(80, 190, 70), 1, -45));
    add(Part(Prim::RoundRect, 0.3f, 0.42f, 0.92f, 0.56f, Rgb(80, 190, 70), 1, 50));
  } else if (Has(id, "star")) {
    add(Part(Prim::Star, 0.04f, 0.04f, 0.96f, 0.96f, Rgb(255, 200, 40)));
  } else if (Has(id, "gift") || Has(id, "box") || Has(id, "reward") || Has(id, "chest")) {
    add(Part(Prim::RoundRect, 0.12f, 0.08f, 0.88f, 0.68f, Rgb(228, 80, 70), 0.15f));
    add(Part(Prim::RoundRect, 0.06f, 0.6f, 0.94f, 0.8f, Rgb(240, 100, 90), 0.15f));
    add(Part(Prim::RoundRect, 0.43f, 0.08f, 0.57f, 0.8f, Rgb(255, 210, 60), 0));
    add(Part(Prim::Ellipse, 0.3f, 0.76f, 0.7f, 0.96f, Rgb(255, 210, 60)));
  } else if (Has(id, "upgrade") || word("up") || Has(id, "level")) {
    add(Part(Prim::RoundRect, 0.36f, 0.04f, 0.64f, 0.56f, Rgb(80, 190, 70), 0.2f));
    add(Part(Prim::Triangle, 0.1f, 0.48f, 0.9f, 0.98f, Rgb(80, 190, 70)));
  } else if (word("ad") || word("ads") || Has(id, "video")) {
    add(Part(Prim::RoundRect, 0.06f, 0.18f, 0.94f, 0.82f, Rgb(150, 90, 220), 0.3f));
    add(Part(Prim::Triangle, 0.36f, 0.3f, 0.72f, 0.7f, white, 0, -90));
  } else if (Has(id, "clock") || Has(id, "time") || Has(id, "timer")) {
    add(Part(Prim::Ellipse, 0.08f, 0.08f, 0.92f, 0.92f, white));
    add(Part(Prim::Ring, 0.08f, 0.08f, 0.92f, 0.92f, Rgb(70, 120, 200), 0, 0, 0.16f));
    add(Part(Prim::RoundRect, 0.47f, 0.47f, 0.53f, 0.78f, Rgb(50, 50, 60), 1));
    add(Part(Prim::RoundRect, 0.47f, 0.47f, 0.72f, 0.53f, Rgb(50, 50, 60), 1));
  } else if (Has(id, "arrow")) {
    add(Part(Prim::RoundRect, 0.36f, 0.02f, 0.64f, 0.56f, Rgb(255, 200, 40), 0.2f));
    add(Part(Prim::Triangle, 0.08f, 0.48f, 0.92f, 1.0f, Rgb(255, 200, 40)));
  } else if (Has(id, "thief")) {
    Person(l, Rgb(90, 60, 120));
    add(Part(Prim::RoundRect, 0.3f, 0.64f, 0.7f, 0.74f, Rgb(30, 30, 40), 1));
  } else if (Has(id, "employee") || Has(id, "staff") || Has(id, "cashier") || Has(id, "worker") || Has(id, "player") ||
             Has(id, "person") || Has(id, "customer") || word("man")) {
    Person(l, Has(id, "cashier") ? Rgb(230, 110, 80) : Rgb(70, 140, 220));
  } else if (Has(id, "speed") || Has(id, "fast")) {
    add(Part(Prim::Triangle, 0.2f, 0.3f, 0.6f, 0.95f, Rgb(255, 200, 40), 0, -20));
    add(Part(Prim::Triangle, 0.4f, 0.05f, 0.8f, 0.7f, Rgb(255, 200, 40), 0, 160));
  } else if (Has(id, "capacity") || Has(id, "stack") || Has(id, "carry")) {
    for (int i = 0; i < 3; ++i) {
      const float y = 0.08f + 0.28f * static_cast<float>(i);
      add(Part(Prim::RoundRect, 0.2f, y, 0.8f, y + 0.25f, Rgb(205, 150, 90), 0.2f));
    }
  } else if (Has(id, "setting") || Has(id, "gear")) {
    add(Part(Prim::Star, 0.06f, 0.06f, 0.94f, 0.94f, Rgb(150, 150, 160)));
    add(Part(Prim::Ring, 0.18f, 0.18f, 0.82f, 0.82f, Rgb(150, 150, 160), 0, 0, 0.5f));
    add(Part(Prim::Ellipse, 0.38f, 0.38f, 0.62f, 0.62f, white));
  } else if (Has(id, "music")) {
    add(Part(Prim::Ellipse, 0.18f, 0.1f, 0.48f, 0.36f, Rgb(70, 120, 200)));
    add(Part(Prim::RoundRect, 0.4f, 0.22f, 0.48f, 0.88f, Rgb(70, 120, 200), 0));
    add(Part(Prim::RoundRect, 0.4f, 0.72f, 0.8f, 0.88f, Rgb(70, 120, 200), 0.3f, -15));
  } else if (Has(id, "sound") || Has(id, "speaker") || Has(id, "audio")) {
    add(Part(Prim::RoundRect, 0.12f, 0.35f, 0.38f, 0.65f, Rgb(70, 120, 200), 0.2f));
    add(Part(Prim::Triangle, 0.12f, 0.15f, 0.7f, 0.85f, Rgb(70, 120, 200), 0, 90));
  } else if (Has(id, "vibrat") || Has(id, "phone")) {
    add(Part(Prim::RoundRect, 0.3f, 0.08f, 0.7f, 0.92f, Rgb(70, 120, 200), 0.3f));
    add(Part(Prim::RoundRect, 0.36f, 0.18f, 0.64f, 0.8f, white, 0.2f));
  } else if (Has(id, "task") || Has(id, "quest") || Has(id, "list")) {
    add(Part(Prim::RoundRect, 0.16f, 0.06f, 0.84f, 0.94f, white, 0.2f));
    for (int i = 0; i < 3; ++i) {
      const float y = 0.22f + 0.22f * static_cast<float>(i);
      add(Part(Prim::RoundRect, 0.28f, y, 0.72f, y + 0.08f, Rgb(120, 130, 150), 1));
    }
  } else if (Has(id, "sign") || Has(id, "calendar") || word("day") || word("daily")) {
    add(Part(Prim::RoundRect, 0.1f, 0.08f, 0.9f, 0.86f, white, 0.2f));
    add(Part(Prim::RoundRect, 0.1f, 0.62f, 0.9f, 0.86f, Rgb(228, 72, 60), 0.3f));
  } else if (Has(id, "hand") || Has(id, "finger") || Has(id, "guide")) {
    add(Part(Prim::RoundRect, 0.38f, 0.4f, 0.62f, 0.98f, Rgb(250, 210, 170), 1));
    add(Part(Prim::RoundRect, 0.22f, 0.04f, 0.8f, 0.6f, Rgb(250, 210, 170), 0.6f));
  } else if (Has(id, "ring") || Has(id, "outline")) {
    add(Part(Prim::Ring, 0, 0, 1, 1, white, 0, 0, 0.15f));
  } else if (Has(id, "circle") || word("dot") || word("round")) {
    add(Part(Prim::Ellipse, 0, 0, 1, 1, NamedColor(id, named) ? named : white));
  } else if (Has(id, "triangle")) {
    add(Part(Prim::Triangle, 0, 0, 1, 1, white));
  } else if (Has(id, "panel") || Has(id, "frame") || Has(id, "window") || Has(id, "popup") || Has(id, "dialog")) {
    add(Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(255, 248, 232), 0.12f));
    add(Part(Prim::RoundRectBorder, 0, 0, 1, 1, Rgb(214, 170, 110), 0.12f, 0, 0.04f));
  } else if (Has(id, "bubble") || word("tip") || word("tips")) {
    add(Part(Prim::RoundRect, 0, 0.16f, 1, 1, white, 0.5f));
    add(Part(Prim::Triangle, 0.38f, 0, 0.62f, 0.2f, white, 0, 180));
  } else if (Has(id, "white") || Has(id, "rect") || Has(id, "square") || Has(id, "mask") || word("bg") ||
             Has(id, "background")) {
    add(Part(Prim::RoundRect, 0, 0, 1, 1, NamedColor(id, named) ? named : white, 0));
  } else {
    // Bars, fills and anything we do not know: a rounded rectangle in the image colour.
    add(Part(Prim::RoundRect, 0, 0, 1, 1, NamedColor(id, named) ? named : white, 0.3f));
  }
  return l;
}

const SpriteLook& LookupSprite(const std::string& id) {
  static std::unordered_map<std::string, SpriteLook> cache;
  auto it = cache.find(id);
  if (it == cache.end()) it = cache.emplace(id, BuildSpriteLook(id)).first;
  return it->second;
}

}  // namespace render
