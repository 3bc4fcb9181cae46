#include "render/sprites.h"

#include <map>

namespace render {

namespace {

using engine::Color;

Color Rgb(int r, int g, int b, int a = 255) { return Color::FromBytes(r, g, b, a); }
const Color kWhite = Rgb(255, 255, 255);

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

SpritePart IconPart(const char* emoji, float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) {
  SpritePart s;
  s.prim = Prim::Icon;
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
  s.color = kWhite;
  s.icon = emoji;
  return s;
}

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

SpriteLook Look(std::initializer_list<SpritePart> parts) { return SpriteLook{parts}; }

// A raised button: a darker base showing at the bottom edge, the face on top.
SpriteLook Button(Color c) {
  return Look({Part(Prim::RoundRect, 0, 0, 1, 1, Darker(c, 0.7f), 0.45f),
               Part(Prim::RoundRect, 0, 0.1f, 1, 1, c, 0.45f),
               Part(Prim::RoundRect, 0.06f, 0.62f, 0.94f, 0.9f, Rgb(255, 255, 255, 50), 1)});
}

SpriteLook Icon(const char* emoji) { return Look({IconPart(emoji)}); }

// A day of the sign-in calendar: a card in `face` with a lighter inner field.
SpriteLook DayCard(Color face, Color border) {
  return Look(
      {Part(Prim::RoundRect, 0, 0, 1, 1, face, 0.2f), Part(Prim::RoundRectBorder, 0, 0, 1, 1, border, 0.2f, 0, 0.06f)});
}

// What a purchase pad builds, told by its picture. A field: the crop growing on rows
// of brown soil.
SpriteLook FieldPicture(const char* crop) {
  const Color soil = Rgb(150, 100, 60), furrow = Rgb(110, 70, 40);
  return Look({Part(Prim::RoundRect, 0.02f, 0.02f, 0.98f, 0.5f, soil, 0.25f),
               Part(Prim::RoundRect, 0.08f, 0.12f, 0.92f, 0.17f, furrow, 1),
               Part(Prim::RoundRect, 0.08f, 0.27f, 0.92f, 0.32f, furrow, 1), IconPart(crop, 0.0f, 0.2f, 0.5f, 0.8f),
               IconPart(crop, 0.5f, 0.2f, 1.0f, 0.8f), IconPart(crop, 0.22f, 0.4f, 0.78f, 1.0f)});
}

// A rack: a wooden shelf, the good standing on each board.
SpriteLook RackPicture(const char* good) {
  const Color wood = Rgb(170, 115, 70), dark = Rgb(120, 78, 45);
  return Look({Part(Prim::RoundRect, 0.06f, 0.0f, 0.16f, 1.0f, dark, 0.3f),
               Part(Prim::RoundRect, 0.84f, 0.0f, 0.94f, 1.0f, dark, 0.3f),
               Part(Prim::RoundRect, 0.04f, 0.08f, 0.96f, 0.16f, wood, 0.3f),
               Part(Prim::RoundRect, 0.04f, 0.52f, 0.96f, 0.6f, wood, 0.3f), IconPart(good, 0.16f, 0.15f, 0.5f, 0.5f),
               IconPart(good, 0.5f, 0.15f, 0.84f, 0.5f), IconPart(good, 0.3f, 0.59f, 0.7f, 0.99f)});
}

// A machine or an animal's pen: what makes the good, the good at its foot.
SpriteLook MakerPicture(const char* maker, const char* good) {
  return Look({IconPart(maker, 0.0f, 0.22f, 0.78f, 1.0f), IconPart(good, 0.5f, 0.0f, 1.0f, 0.5f)});
}

std::map<std::string, SpriteLook, std::less<>> BuildTable() {
  std::map<std::string, SpriteLook, std::less<>> t;
  // ---- plain surfaces (the Image colour gives their colour) ----
  t[""] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, kWhite, 0)});
  t["mask"] = t[""];
  t["background"] = t[""];
  t["panel"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(255, 248, 232), 0.1f),
                     Part(Prim::RoundRectBorder, 0, 0, 1, 1, Rgb(214, 170, 110), 0.1f, 0, 0.035f)});
  t["title"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, kWhite, 0.5f)});
  t["row"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, kWhite, 0.18f),
                   Part(Prim::RoundRectBorder, 0, 0, 1, 1, Rgb(230, 210, 180), 0.18f, 0, 0.03f)});
  t["row_light"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(252, 246, 236), 0.4f)});
  t["row_selected"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(255, 228, 200), 0.4f),
                            Part(Prim::RoundRectBorder, 0, 0, 1, 1, Rgb(255, 110, 110), 0.4f, 0, 0.1f)});
  // The keyboard / gamepad focus ring's sides: bright yellow over a dark edge, seen on any face.
  t["focus_edge"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(40, 20, 60), 1)});
  t["focus_bar"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(255, 214, 0), 1)});
  t["panel_money"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, kWhite, 1)});
  t["plate"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, kWhite, 1)});
  t["slider"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, kWhite, 1)});
  t["effect_bar"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, kWhite, 1)});
  t["bubble"] = Look({Part(Prim::RoundRect, 0, 0.16f, 1, 1, kWhite, 0.5f),
                      Part(Prim::Triangle, 0.38f, 0, 0.62f, 0.2f, kWhite, 0, 180)});
  t["dot_red"] =
      Look({Part(Prim::Ellipse, 0, 0, 1, 1, Rgb(235, 60, 50)), Part(Prim::Ring, 0, 0, 1, 1, kWhite, 0, 0, 0.22f)});
  t["glow"] = Look({Part(Prim::Ellipse, 0, 0, 1, 1, Rgb(255, 236, 150, 110)),
                    Part(Prim::Ellipse, 0.15f, 0.15f, 0.85f, 0.85f, Rgb(255, 246, 200, 120))});
  // A map pin for a place in the world (a staff circle): a disc on a tail pointing down
  // at the place, with a dark rim; the image's colour tints it.
  t["label_pin"] = Look({Part(Prim::Triangle, 0.2f, 0.0f, 0.8f, 0.5f, Rgb(40, 40, 40, 220), 0, 180),
                         Part(Prim::Ellipse, 0, 0.23f, 1, 1, Rgb(40, 40, 40, 220)),
                         Part(Prim::Triangle, 0.27f, 0.06f, 0.73f, 0.5f, kWhite, 0, 180),
                         Part(Prim::Ellipse, 0.05f, 0.27f, 0.95f, 0.96f, kWhite)});
  t["arrow_down"] = Look({Part(Prim::Triangle, 0.1f, 0.2f, 0.9f, 0.8f, kWhite, 0, 180)});
  t["guide_arrow"] = Look({Part(Prim::RoundRect, 0.34f, 0.42f, 0.66f, 1.0f, Rgb(255, 200, 40), 0.3f),
                           Part(Prim::Triangle, 0.06f, 0, 0.94f, 0.5f, Rgb(255, 200, 40), 0, 180),
                           Part(Prim::RoundRectBorder, 0.34f, 0.42f, 0.66f, 1.0f, Rgb(150, 90, 0), 0.3f, 0, 0.2f)});

  // ---- buttons and switches (they carry their own colour) ----
  t["btn_green"] = Button(Rgb(88, 196, 72));
  t["btn_blue"] = Button(Rgb(64, 150, 235));
  t["btn_gray"] = Button(Rgb(165, 165, 170));
  // Not to be had yet (short of money, or not unlocked): grey and, not by colour alone,
  // a lock on its corner.
  t["btn_locked"] = Button(Rgb(165, 165, 170));
  t["btn_locked"].parts.push_back(IconPart("🔒", 0.8f, 0.55f, 1.05f, 1.15f));
  t["btn_close"] = Look({Part(Prim::Ellipse, 0.04f, 0.04f, 0.96f, 0.96f, Rgb(228, 72, 60)),
                         Part(Prim::Ring, 0.04f, 0.04f, 0.96f, 0.96f, kWhite, 0, 0, 0.12f)});
  // An ad button: purple, with a small television in its corner that says "this plays an ad".
  t["btn_ad"] = Button(Rgb(150, 90, 220));
  t["btn_ad"].parts.push_back(IconPart("📺", -0.06f, 0.5f, 0.22f, 1.08f));
  t["switch_on"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(88, 196, 72), 1)});
  t["switch_off"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(170, 170, 170), 1)});
  t["knob"] = Look({Part(Prim::Ellipse, 0, 0, 1, 1, Rgb(120, 120, 120, 120)),
                    Part(Prim::Ellipse, 0.06f, 0.06f, 0.94f, 0.94f, kWhite)});
  t["joystick_knob"] = t["knob"];
  t["joystick_base"] = Look(
      {Part(Prim::Ellipse, 0, 0, 1, 1, Rgb(255, 255, 255, 90)), Part(Prim::Ring, 0, 0, 1, 1, kWhite, 0, 0, 0.08f)});

  // ---- the sign-in calendar ----
  t["day_signed"] = DayCard(Rgb(150, 200, 140), Rgb(100, 160, 90));
  t["day_wait"] = DayCard(Rgb(120, 170, 230), Rgb(80, 120, 190));
  t["day_today"] = DayCard(Rgb(255, 170, 60), Rgb(230, 110, 30));
  t["day_signed_last"] = t["day_signed"];
  t["day_wait_last"] = t["day_wait"];
  t["day_today_last"] = t["day_today"];

  // ---- goods ----
  t["icon_sunflower"] = Icon("🌻");
  t["icon_sunflowerOil"] = Icon("🧴");
  t["icon_honey"] = Icon("🍯");
  t["icon_corn"] = Icon("🌽");
  t["icon_cornFlour"] = Icon("🌾");
  t["icon_wool"] = Icon("🧶");
  t["icon_milk"] = Icon("🍼");
  t["icon_shop"] = Icon("🏪");
  t["icon_bread"] = Icon("🍞");
  t["icon_money"] = Icon("💵");

  // ---- what a purchase pad builds ----
  t["pad_field_sunflower"] = FieldPicture("🌻");
  t["pad_field_corn"] = FieldPicture("🌽");
  t["pad_rack_sunflower"] = RackPicture("🌻");
  t["pad_rack_corn"] = RackPicture("🌽");
  t["pad_rack_honey"] = RackPicture("🍯");
  t["pad_rack_wool"] = RackPicture("🧶");
  t["pad_rack_sunflowerOil"] = RackPicture("🧴");
  t["pad_rack_cornFlour"] = RackPicture("🌾");
  t["pad_rack_bread"] = RackPicture("🍞");
  t["pad_bees"] = MakerPicture("🐝", "🍯");
  t["pad_sheep"] = MakerPicture("🐏", "🧶");
  t["pad_machine_sunflowerOil"] = MakerPicture("🏭", "🧴");
  t["pad_machine_cornFlour"] = MakerPicture("🏭", "🌾");
  t["pad_machine_bread"] = MakerPicture("🏭", "🍞");
  t["pad_counter"] = Look({IconPart("🛒", 0.0f, 0.2f, 0.8f, 1.0f), IconPart("💵", 0.45f, 0.0f, 1.0f, 0.5f)});

  // ---- buttons of the side bars and marks ----
  t["icon_setting"] = Icon("⚙️");
  t["icon_quest"] = Icon("🏆");
  t["icon_task"] = Icon("📋");
  t["icon_calendar"] = Icon("📅");
  t["icon_help"] = Icon("❓");
  t["icon_check"] = Icon("✅");
  t["icon_ad"] = Icon("📺");
  t["icon_wait"] = Icon("⏳");
  t["icon_lock"] = Icon("🔒");
  t["icon_hire"] = Icon("🤝");
  t["icon_upgrade"] = Icon("⏫");
  t["icon_blindbox"] = Icon("🎁");
  t["icon_counter"] = Icon("🛒");  // a checkout counter
  t["icon_recycle"] = Icon("♻️");
  t["gift"] = Icon("🎁");
  t["logo"] = Look({Part(Prim::RoundRect, 0, 0, 1, 1, kWhite, 0.3f), IconPart("🌻", 0.05f, 0.1f, 0.45f, 0.9f),
                    IconPart("🛒", 0.55f, 0.1f, 0.95f, 0.9f)});

  // ---- people ----
  t["icon_player"] = Icon("🧑‍🌾");
  t["icon_employee"] = Icon("👷");
  t["icon_worker"] = Icon("💁");  // a cashier
  t["icon_moneyman"] = Icon("🤑");
  t["icon_settle"] = Icon("💳");  // a customer waiting to pay
  t["icon_anger"] = Icon("😠");
  t["icon_happy"] = Icon("😊");
  t["icon_speed"] = Icon("👟");
  t["icon_carry"] = Icon("📦");

  // ---- random events, by kind ----
  t["event_spinach"] = Icon("🥬");
  t["event_lost"] = Icon("👛");
  t["event_shopping"] = Icon("🛍️");
  t["event_fitness"] = Icon("💪");
  t["event_jet"] = Icon("🚀");
  t["event_patrol"] = Icon("👮");
  t["event_music"] = Icon("📻");
  t["event_icon"] = Icon("🎉");  // before an event is chosen
  return t;
}

const std::map<std::string, SpriteLook, std::less<>>& Table() {
  static const auto table = BuildTable();
  return table;
}

// Magenta and black stripes: impossible to miss, and never a look of the game.
const SpriteLook& MissingLook() {
  static const SpriteLook look = [] {
    SpriteLook l;
    l.parts.push_back(Part(Prim::RoundRect, 0, 0, 1, 1, Rgb(255, 0, 255), 0));
    for (int i = 0; i < 3; ++i) {
      const float x = 0.1f + 0.3f * static_cast<float>(i);
      l.parts.push_back(Part(Prim::RoundRect, x, -0.2f, x + 0.12f, 1.2f, Rgb(0, 0, 0), 0, 30));
    }
    return l;
  }();
  return look;
}

}  // namespace

const SpriteLook* FindSprite(std::string_view id) {
  const auto& table = Table();
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

const SpriteLook& LookupSprite(std::string_view id) {
  const SpriteLook* look = FindSprite(id);
  return look ? *look : MissingLook();
}

std::vector<std::string> SpriteIds() {
  std::vector<std::string> ids;
  for (const auto& [id, look] : Table()) ids.push_back(id);
  return ids;
}

std::vector<std::string> SpriteIcons() {
  std::vector<std::string> icons;
  for (const auto& [id, look] : Table())
    for (const SpritePart& p : look.parts)
      if (p.prim == Prim::Icon && p.icon) icons.emplace_back(p.icon);
  return icons;
}

}  // namespace render
