/*
 * Plays the game from the loading scene and measures how fast it progresses. RunSession owns the
 * player and repeats one cycle: the player sends its touches, the scene advances a fixed frame,
 * and a PacingRecorder compares the view with what it saw before. The recorder turns those
 * differences into purchase times, minute rows and the moment the quests were done, and Finish
 * closes the record. If later shops are wanted, the same player carries on while each shop gets a
 * recorder of its own.
 */
#include "app/autoplay/autoplay_session.h"

#include <iomanip>

#include "app/ad_overlay_view.h"
#include "app/autoplay/auto_player.h"
#include "engine/scene.h"
#include "scene/game_scenes.h"

namespace autoplay {

namespace {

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

// The row supplies most figures, but the quest total and staff levels are read live from the view.
void WriteProgress(const MinuteRecord& r, SceneView& view, std::ostream& out) {
  out << "[" << std::setw(3) << r.minute << " min] money " << std::setw(5) << r.money << "  quests " << std::setw(2)
      << r.quests << "/" << view.QuestCount() << "  areas " << std::setw(2) << r.areas << "  staff hired " << r.staff
      << " (levels " << view.StaffLevels() << ")  customers served " << r.served << '\n';
}

}  // namespace

// Any growth in areas plus staff levels counts as purchases: going from 5 to 7 logs two at the
// same time. The first call only sets the baseline, so what a save already owns is not counted.
void PacingRecorder::Observe(SceneView& view, double playTime) {
  const int count = view.AreasBuilt() + view.StaffLevels();
  if (purchases_ >= 0)
    for (int i = purchases_; i < count; ++i) pacing_.purchases.push_back(playTime);
  purchases_ = count;
  pacing_.questCount = view.QuestCount();
  if (pacing_.allQuestsAt < 0 && view.QuestsClaimed() >= pacing_.questCount) pacing_.allQuestsAt = playTime;
  // A loop, so a jump over several minutes still gives each its row. The first call at 0 s records
  // minute 0, which prints no progress line.
  while (playTime >= 60.0 * nextMinute_) {
    MinuteRecord r = Record(view, nextMinute_++);
    pacing_.minutes.push_back(r);
    if (progress_ && r.minute > 0) WriteProgress(r, view, *progress_);
  }
}

const Pacing& PacingRecorder::Finish(SceneView& view, double playTime) {
  // Ending at 150 s, the last row is minute 2 (120 < 149.5), so a row 3 is added; ending at 120.3
  // s, row 2 is refreshed instead. Either way there is at least one row, which WriteSummary needs.
  pacing_.endedAt = playTime;
  // The closing state: the last, partial minute gets its own row.
  if (pacing_.minutes.empty() || pacing_.minutes.back().minute * 60.0 < playTime - 0.5)
    pacing_.minutes.push_back(Record(view, nextMinute_));
  else
    pacing_.minutes.back() = Record(view, pacing_.minutes.back().minute);
  if (progress_) WriteSummary(pacing_, *progress_);
  return pacing_;
}

Pacing RunSession(engine::Scene& scene, const SessionOptions& options) {
  AutoPlayer player(scene);
  player.declineAds = options.declineAds;
  player.SetPace(options.pace, options.seed);
  if (options.trace) player.trace = [&options](const std::string& line) { *options.trace << line << '\n'; };
  scene.LoadScene(kLoadingSceneName);
  // The loading scene hands over to Scene1 after its 2 s bar.
  while (!player.playing() && scene.time.unscaledTime < 30) {
    if (IsShopScene(scene.activeSceneName())) AdOverlayView::AddTo(scene);
    player.BeforeFrame();
    scene.Frame(options.frame);
  }
  PacingRecorder recorder(options.progress);
  SceneView& view = player.view();
  // Sets the purchase baseline and the minute 0 row before any frame is played.
  recorder.Observe(view, 0);
  // (Should the game scene never come up, there is nothing to play.)
  while (player.playing() && player.playTime() < options.seconds - 1e-6) {
    player.BeforeFrame();
    scene.Frame(options.frame);
    recorder.Observe(view, player.playTime());
    if (options.afterFrame) options.afterFrame();
    if (options.stopWhenDone && recorder.questLineDone()) break;
  }
  // A copy, returned at the end however the later shops go.
  const Pacing first = recorder.Finish(view, player.playTime());
  if (!options.laterShops || !recorder.questLineDone()) return first;
  // Moving on: the player opens the next shop from the Shops panel; each shop it
  // reaches is played from its arrival to its last quest.
  player.moveOn = true;
  std::string from = scene.activeSceneName();
  for (;;) {
    // The player has 600 s of play time to leave the finished shop.
    const double giveUp = player.playTime() + 600;
    while (player.playing() && scene.activeSceneName() == from && player.playTime() < giveUp) {
      player.BeforeFrame();
      scene.Frame(options.frame);
    }
    // The change of scene is timed on the scene's unscaled clock, with 30 s allowed for the next
    // shop to come up.
    const double waitFrom = scene.time.unscaledTime;
    auto arrived = [&] {
      return player.playing() && IsShopScene(scene.activeSceneName()) && scene.activeSceneName() != from;
    };
    while (scene.activeSceneName() != from && !arrived() && scene.time.unscaledTime - waitFrom < 30) {
      if (IsShopScene(scene.activeSceneName())) AdOverlayView::AddTo(scene);
      player.BeforeFrame();
      scene.Frame(options.frame);
    }
    // Ends the session both when the player never left and when no new shop came up in time.
    if (!arrived()) break;
    from = scene.activeSceneName();
    if (options.progress) *options.progress << "autoplay: moved on to " << from << '\n';
    PacingRecorder next(options.progress);
    next.Observe(view, 0);
    while (player.playing() && player.playTime() < options.seconds - 1e-6) {
      player.BeforeFrame();
      scene.Frame(options.frame);
      next.Observe(view, player.playTime());
      if (options.afterFrame) options.afterFrame();
      if (next.questLineDone()) break;
    }
    // An unfinished shop is recorded too, but it is the last one.
    options.laterShops->push_back({from, next.Finish(view, player.playTime())});
    if (!next.questLineDone()) break;
  }
  return first;
}

void WriteSummary(const Pacing& pacing, std::ostream& out) {
  const MinuteRecord& last = pacing.minutes.back();
  out << "autoplay: played " << Clock(pacing.endedAt) << " of game time; " << last.quests << "/" << pacing.questCount
      << " quests claimed";
  if (pacing.allQuestsAt >= 0) out << " (all by " << Clock(pacing.allQuestsAt) << ")";
  out << "; " << last.areas << " areas built; " << last.staff << " staff hired; " << pacing.purchases.size()
      << " purchases; " << last.served << " customers served; money " << last.money << '\n';
  out << "autoplay: first purchase at " << (pacing.FirstPurchase() < 0 ? "never" : Clock(pacing.FirstPurchase()))
      << ", longest wait between purchases " << Clock(pacing.LargestGap()) << " (from "
      << Clock(pacing.LargestGapStart()) << ")\n";
}

}  // namespace autoplay
