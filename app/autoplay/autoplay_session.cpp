#include "app/autoplay/autoplay_session.h"

#include <iomanip>

#include "app/ad_overlay_view.h"
#include "app/autoplay/auto_player.h"
#include "engine/scene.h"
#include "scene/game_scenes.h"

namespace autoplay {

namespace {

constexpr int kQuestCount = 23;

MinuteRecord Record(SceneView& view, int minute) {
  MinuteRecord r;
  r.minute = minute;
  r.money = view.money();
  r.quests = view.QuestsClaimed();
  r.areas = view.AreasBuilt();
  r.staff = view.StaffHired();
  r.served = view.CustomersServed();
  return r;
}

void WriteProgress(const MinuteRecord& r, SceneView& view, std::ostream& out) {
  out << "[" << std::setw(3) << r.minute << " min] money " << std::setw(5) << r.money << "  quests " << std::setw(2)
      << r.quests << "/" << kQuestCount << "  areas " << std::setw(2) << r.areas << "  staff hired " << r.staff
      << " (levels " << view.StaffLevels() << ")  customers served " << r.served << '\n';
}

}  // namespace

Pacing RunSession(engine::Scene& scene, const SessionOptions& options) {
  Pacing pacing;
  AutoPlayer player(scene);
  if (options.trace) player.trace = [&options](const std::string& line) { *options.trace << line << '\n'; };
  scene.LoadScene(kLoadingSceneName);
  // The loading scene hands over to Scene1 after its 2 s bar.
  while (!player.playing() && scene.time.unscaledTime < 30) {
    if (scene.activeSceneName() == kGameSceneName) AdOverlayView::AddTo(scene);
    player.BeforeFrame();
    scene.Frame(options.frame);
  }
  int purchases = -1, nextMinute = 1;
  SceneView& view = player.view();
  pacing.minutes.push_back(Record(view, 0));
  while (player.playTime() < options.seconds - 1e-6) {
    player.BeforeFrame();
    scene.Frame(options.frame);
    const double t = player.playTime();
    const int count = view.AreasBuilt() + view.StaffLevels();
    if (purchases >= 0)
      for (int i = purchases; i < count; ++i) pacing.purchases.push_back(t);
    purchases = count;
    if (pacing.allQuestsAt < 0 && view.QuestsClaimed() >= kQuestCount) pacing.allQuestsAt = t;
    if (t >= 60.0 * nextMinute) {
      MinuteRecord r = Record(view, nextMinute++);
      pacing.minutes.push_back(r);
      if (options.progress) WriteProgress(r, view, *options.progress);
    }
    if (options.stopWhenDone && pacing.allQuestsAt >= 0) break;
  }
  pacing.endedAt = player.playTime();
  // The closing state: the last, partial minute gets its own row.
  if (pacing.minutes.back().minute * 60.0 < pacing.endedAt - 0.5)
    pacing.minutes.push_back(Record(view, nextMinute));
  else
    pacing.minutes.back() = Record(view, pacing.minutes.back().minute);
  if (options.progress) WriteSummary(pacing, *options.progress);
  return pacing;
}

void WriteSummary(const Pacing& pacing, std::ostream& out) {
  const MinuteRecord& last = pacing.minutes.back();
  out << "autoplay: played " << Clock(pacing.endedAt) << " of game time; " << last.quests << "/" << kQuestCount
      << " quests claimed";
  if (pacing.allQuestsAt >= 0) out << " (all by " << Clock(pacing.allQuestsAt) << ")";
  out << "; " << last.areas << " areas built; " << last.staff << " staff hired; " << pacing.purchases.size()
      << " purchases; " << last.served << " customers served; money " << last.money << '\n';
  out << "autoplay: first purchase at " << (pacing.FirstPurchase() < 0 ? "never" : Clock(pacing.FirstPurchase()))
      << ", longest wait between purchases " << Clock(pacing.LargestGap()) << '\n';
}

}  // namespace autoplay
