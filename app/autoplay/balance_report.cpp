/*
 * Turns a finished Pacing record into a CSV file and a PNG chart. DrawBalanceChart picks round
 * axis scales from the data, then paints grid, axes, curves and legend through Canvas onto a
 * picture in memory; later strokes cover earlier ones, so the drawing order matters. Text is drawn
 * as small filled rectangles built from stb_easy_font's quads. WriteBalanceReport writes the CSV
 * first and the chart second, and stops at the first failure.
 */
#include "app/autoplay/balance_report.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace autoplay {

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kGrid{228, 228, 228};
constexpr Rgb kAxis{90, 90, 90};
constexpr Rgb kText{40, 40, 40};
// These three colours tie each curve or tick to its legend entry, and the first two also to their
// axis numbers.
constexpr Rgb kMoney{46, 160, 67};
constexpr Rgb kQuests{40, 100, 220};
constexpr Rgb kPurchase{235, 140, 30};

constexpr int kWidth = 1000, kHeight = 560;
// The margins leave a plot of 840 x 430 pixels, from (80, 60) to (920, 490), with room around it
// for numbers and names.
constexpr int kLeft = 80, kRight = 80, kTop = 60, kBottom = 70;

// Draws on a picture it does not own, whose pixel buffer must already have its full size. Every
// shape ends in Dot, so clipping happens there alone.
class Canvas {
 public:
  explicit Canvas(Picture& p) : p_(p) {}
  void Dot(int x, int y, Rgb c) {
    // Points off the picture are dropped, so callers may draw across its edges. Inside, (2, 1) on
    // a picture 1000 wide starts at byte (1000 + 2) * 3 = 3006.
    if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
    std::uint8_t* px = &p_.rgb[(static_cast<std::size_t>(y) * p_.width + x) * 3];
    px[0] = c.r, px[1] = c.g, px[2] = c.b;
  }
  // Both corners are included and may come in either order, so a box w pixels wide ends at x0 + w
  // - 1.
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, c);
  }
  // A line `thick` pixels wide.
  void Line(float x0, float y0, float x1, float y1, Rgb c, int thick = 1) {
    // One step per pixel along the longer side leaves no gaps. The minimum of 1 avoids dividing by
    // zero when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))));
    for (int i = 0; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
      const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      // Each point is a square: thickness 3 covers x - 1 to x + 1, thickness 2 covers x - 1 to x.
      Fill(x - thick / 2, y - thick / 2, x + (thick - 1) / 2, y + (thick - 1) / 2, c);
    }
  }
  // Text at (x, y) (top left), each font pixel drawn as `scale` x `scale`.
  void Text(int x, int y, const std::string& text, Rgb c, int scale = 2) {
    // Holds 937 quads of 64 bytes each. The text is copied because the font functions take a
    // non-const pointer.
    static char buffer[60000];
    std::string copy = text;
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof(buffer));
    for (int q = 0; q < quads; ++q) {
      const float* v = reinterpret_cast<const float*>(buffer + q * 64);
      // Vertices 0 and 2 are opposite corners; a vertex is 16 bytes (x, y, z, colour).
      const float ax = v[0], ay = v[1], bx = v[8], by = v[9];
      // The far edge loses a pixel because Fill includes its corners: a quad from 0 to 1 at scale
      // 2 fills pixels 0 and 1.
      Fill(x + static_cast<int>(ax * static_cast<float>(scale)), y + static_cast<int>(ay * static_cast<float>(scale)),
           x + static_cast<int>(bx * static_cast<float>(scale)) - 1,
           y + static_cast<int>(by * static_cast<float>(scale)) - 1, c);
    }
  }
  // The scale must be the one later given to Text, or the alignment is off.
  static int TextWidth(const std::string& text, int scale = 2) {
    std::string copy = text;
    return stb_easy_font_width(copy.data()) * scale;
  }

 private:
  Picture& p_;
};

// A round step for an axis running to `top` in about `ticks` steps.
double NiceStep(double top, int ticks) {
  // Rounds up to 1, 2, 5 or 10 times a power of ten: a top of 120 in 10 ticks gives 12, so the
  // step is 20. A step is at least 1, which keeps the axis labels whole numbers.
  const double raw = std::max(1.0, top / ticks);
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * mag) return m * mag;
  return 10 * mag;
}

}  // namespace

std::string AdModeName(bool declineAds, bool noNetwork, bool disableAds) {
  // The order decides when several flags are set: declining comes first, then ads granted at once,
  // then the missing network.
  if (declineAds) return "ADS DECLINED";
  if (disableAds) return "ADS GRANTED AT ONCE";
  return noNetwork ? "NO AD NETWORK" : "SIMULATED ADS";
}

std::string RunModeName(bool declineAds, bool noNetwork, bool disableAds, PlayerPace pace) {
  return AdModeName(declineAds, noNetwork, disableAds) + (pace == PlayerPace::Human ? ", HUMAN PACE" : "");
}

Picture DrawBalanceChart(const Pacing& pacing, std::uint64_t seed, const std::string& mode) {
  Picture p;
  p.width = kWidth;
  p.height = kHeight;
  p.rgb.assign(static_cast<std::size_t>(kWidth) * kHeight * 3, 255);
  Canvas c(p);
  c.Fill(0, 0, kWidth - 1, kHeight - 1, kBackground);

  const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  // Short runs still get a 10-minute axis. A run of 95 minutes needs steps of 9.5, rounded to 10,
  // so the axis ends at 100.
  const double minutes = std::max(10.0, pacing.endedAt / 60.0);
  const double minuteStep = NiceStep(minutes, 10);
  const double xTop = std::ceil(minutes / minuteStep) * minuteStep;
  // Starting at 10 keeps the money scale above zero for a run without money. A peak of 730 gives a
  // step of 200 and a top of 800.
  int maxMoney = 10;
  for (const MinuteRecord& r : pacing.minutes) maxMoney = std::max(maxMoney, r.money);
  const double moneyStep = NiceStep(maxMoney, 6);
  const double yTop = std::ceil(maxMoney / moneyStep) * moneyStep;
  auto X = [&](double minute) { return static_cast<float>(kLeft + minute / xTop * plotW); };
  // Rows count downwards, so values are subtracted from the bottom: 0 lands on row 490 and yTop on
  // row 60.
  auto YMoney = [&](double money) { return static_cast<float>(kTop + plotH - money / yTop * plotH); };
  auto YQuests = [&](double quests) { return static_cast<float>(kTop + plotH - quests / pacing.questCount * plotH); };
  // A record's place in time: its minute, the last one (a partial minute) at the end.
  auto At = [&](const MinuteRecord& r) { return std::min(static_cast<double>(r.minute), pacing.endedAt / 60.0); };

  // Grid and axes with their numbers.
  for (double m = 0; m <= xTop + 1e-9; m += minuteStep) {
    const int x = static_cast<int>(X(m));
    c.Line(static_cast<float>(x), static_cast<float>(kTop), static_cast<float>(x), static_cast<float>(kTop + plotH),
           kGrid);
    const std::string label = std::to_string(static_cast<int>(m));
    c.Text(x - Canvas::TextWidth(label) / 2, kTop + plotH + 8, label, kText);
  }
  // The tiny margin keeps the top grid line should the running sum land just above yTop.
  for (double v = 0; v <= yTop + 1e-9; v += moneyStep) {
    const int y = static_cast<int>(YMoney(v));
    c.Line(static_cast<float>(kLeft), static_cast<float>(y), static_cast<float>(kLeft + plotW), static_cast<float>(y),
           kGrid);
    const std::string label = std::to_string(static_cast<int>(v));
    c.Text(kLeft - 8 - Canvas::TextWidth(label), y - 6, label, kMoney);
  }
  // Steps of 5 up to 20, then 3, so 23 quests are labelled 0, 5, 10, 15, 20 and 23, the last at
  // the very top.
  for (int q = 0; q <= pacing.questCount; q += q < 20 ? 5 : 3) {
    const std::string label = std::to_string(q);
    c.Text(kLeft + plotW + 8, static_cast<int>(YQuests(q)) - 6, label, kQuests);
  }
  // Drawn after the grid so that the axes cover its outer lines.
  c.Line(kLeft, kTop, kLeft, kTop + plotH, kAxis, 2);
  c.Line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, kAxis, 2);
  c.Line(kLeft + plotW, kTop, kLeft + plotW, kTop + plotH, kAxis, 2);

  // A tick under the plot for every purchase.
  for (double t : pacing.purchases) {
    const float x = X(t / 60.0);
    // Purchases made at the same moment share one tick.
    c.Line(x, static_cast<float>(kTop + plotH - 12), x, static_cast<float>(kTop + plotH - 1), kPurchase, 2);
  }
  // Quests claimed: a staircase; money: a line through the minute records.
  for (std::size_t i = 1; i < pacing.minutes.size(); ++i) {
    const MinuteRecord& a = pacing.minutes[i - 1];
    const MinuteRecord& b = pacing.minutes[i];
    // Flat at the old count up to the later record, then straight up: with 4 quests at minute 3
    // and 6 at minute 4, the rise stands at minute 4, even if the claims came earlier.
    c.Line(X(At(a)), YQuests(a.quests), X(At(b)), YQuests(a.quests), kQuests, 3);
    c.Line(X(At(b)), YQuests(a.quests), X(At(b)), YQuests(b.quests), kQuests, 3);
  }
  // A second pass, so the money line lies on top of the whole staircase.
  for (std::size_t i = 1; i < pacing.minutes.size(); ++i) {
    const MinuteRecord& a = pacing.minutes[i - 1];
    const MinuteRecord& b = pacing.minutes[i];
    c.Line(X(At(a)), YMoney(a.money), X(At(b)), YMoney(b.money), kMoney, 3);
  }
  // A dashed upright line, four rows drawn and four left out, marks the moment the last quest was
  // claimed. A negative time means that never happened.
  if (pacing.allQuestsAt >= 0) {
    const float x = X(pacing.allQuestsAt / 60.0);
    for (int y = kTop; y < kTop + plotH; y += 8)
      c.Line(x, static_cast<float>(y), x, static_cast<float>(y + 3), kQuests);
  }

  // Title, axis names and the legend.
  const std::string title = mode.empty() ? "FARM TO SHELF - AUTOPLAY BALANCE, SEED " + std::to_string(seed)
                                         : "AUTOPLAY BALANCE, SEED " + std::to_string(seed) + ", " + mode;
  c.Text((kWidth - Canvas::TextWidth(title, 3)) / 2, 14, title, kText, 3);
  const std::string xName = "GAME MINUTES";
  c.Text(kLeft + (plotW - Canvas::TextWidth(xName)) / 2, kHeight - 34, xName, kText);
  c.Text(10, kTop - 24, "MONEY", kMoney);
  c.Text(kWidth - 10 - Canvas::TextWidth("QUESTS"), kTop - 24, "QUESTS", kQuests);
  // The legend sits inside the plot at the top left and is drawn last, over any curve there.
  const int lx = kLeft + 20, ly = kTop + 12;
  c.Fill(lx, ly + 4, lx + 24, ly + 7, kMoney);
  c.Text(lx + 32, ly, "MONEY IN THE WALLET", kText);
  c.Fill(lx, ly + 24, lx + 24, ly + 27, kQuests);
  c.Text(lx + 32, ly + 20, "QUESTS CLAIMED (OF 23)", kText);
  c.Fill(lx + 10, ly + 38, lx + 12, ly + 50, kPurchase);
  c.Text(lx + 32, ly + 40, "A PURCHASE (AREA, HIRE OR UPGRADE)", kText);
  return p;
}

bool WriteBalanceReport(const Pacing& pacing, const std::string& dir, std::uint64_t seed, const std::string& mode,
                        std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Checks the result rather than the return value of create_directories, which is also false when
  // the folder already exists.
  if (!std::filesystem::is_directory(dir, ec)) {
    if (error) *error = "cannot make the folder " + dir;
    return false;
  }
  const std::string csvPath = dir + "/balance.csv";
  {
    // Replaces an earlier report. The inner scope closes the file before the chart is drawn.
    std::ofstream csv(csvPath, std::ios::trunc);
    pacing.WriteCsv(csv);
    if (!csv) {
      if (error) *error = "cannot write " + csvPath;
      return false;
    }
  }
  const Picture chart = DrawBalanceChart(pacing, seed, mode);
  const std::string pngPath = dir + "/balance.png";
  // The writer returns 0 on failure. Rows are packed without padding, so the stride is width * 3,
  // or 3000 bytes.
  if (!stbi_write_png(pngPath.c_str(), chart.width, chart.height, 3, chart.rgb.data(), chart.width * 3)) {
    if (error) *error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

}  // namespace autoplay
