#include "engine/ads_sdk.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace engine {

namespace {

enum class AdStatus { Idle, Loading, Loaded, Showing, Used };

struct AdState {
  RewardedAdEvents events;
  AdStatus status = AdStatus::Idle;
  double loadDue = 0;
};

constexpr double kNever = std::numeric_limits<double>::infinity();

// The SDK's inside. Commands run one after another on the worker thread; a caller
// waits until its command (and every event it delivers) is done, so the host sees a
// settled SDK when a call returns. Events are called on the worker without any lock.
// The clock belongs to the host: Tick moves it and calls the worker only once
// something falls due, so an idle SDK costs the host no thread hand-over per frame.
// The web build has one thread: there every command runs inline, as it would on the
// worker, and the caller sees the same settled SDK when a call returns.
class Core {
 public:
#ifdef __EMSCRIPTEN__
  Core() = default;
#else
  Core() : worker_([this] { Run(); }) {}
#endif
  ~Core() {
    if (!worker_.joinable()) return;
    {
      std::lock_guard<std::mutex> guard(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  // Runs `command` on the worker and waits for it; inline when already on the worker.
  void Do(std::function<void()> command) {
    if (!worker_.joinable() || std::this_thread::get_id() == worker_.get_id()) {
      command();
      UpdateNextDue();
      return;
    }
    std::unique_lock<std::mutex> guard(lock_);
    const std::uint64_t ticket = ++posted_;
    commands_.push_back(std::move(command));
    wake_.notify_all();
    done_.wait(guard, [&] { return finished_ >= ticket; });
  }

  // ---- state below is touched only by commands, on the worker ----
  AdsSdkSettings settings;
  std::mt19937_64 random{1};
  std::map<std::uint64_t, AdState> ads;
  std::uint64_t showingId = 0;
  bool showEarned = false;  // the shown ad's countdown has ended
  double showEnds = 0;      // clock time the shown ad's countdown ends
  std::atomic<int> commandsRun{0};

  // Written by the host (Tick) and by Configure's command while the host waits.
  std::atomic<double> clock{0};
  // The earliest clock time at which a command has work: a load ends or a countdown
  // runs out. Written by the worker after every command, read by the host in Tick.
  std::atomic<double> nextDue{kNever};
  std::atomic<std::uint64_t> nextId{1};
  std::atomic<int> loads{0};
  std::atomic<int> shows{0};
  std::atomic<NetworkReachability> reachability{NetworkReachability::ViaLocalAreaNetwork};

  // The overlay is also read by the front end: guarded by its own lock. The
  // countdown is read off the host's clock, so it moves without the worker.
  AdOverlay Overlay() const {
    AdOverlay out;
    {
      std::lock_guard<std::mutex> guard(overlayLock_);
      out = overlay_;
    }
    if (out.isShowing && !out.rewardEarned)
      out.secondsLeft = static_cast<float>(std::max(0.0, overlayEnds_ - clock.load()));
    return out;
  }
  void SetOverlay(const AdOverlay& value, double ends = 0) {
    std::lock_guard<std::mutex> guard(overlayLock_);
    overlay_ = value;
    overlayEnds_ = ends;
  }

  // Worker only, after every command.
  void UpdateNextDue() {
    commandsRun++;
    double due = kNever;
    for (const auto& [id, ad] : ads)
      if (ad.status == AdStatus::Loading) due = std::min(due, ad.loadDue);
    if (showingId != 0 && !showEarned) due = std::min(due, showEnds);
    nextDue = due;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      wake_.wait(guard, [&] { return stop_ || !commands_.empty(); });
      if (commands_.empty() && stop_) return;
      auto command = std::move(commands_.front());
      commands_.pop_front();
      guard.unlock();
      command();
      UpdateNextDue();
      guard.lock();
      ++finished_;
      done_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::deque<std::function<void()>> commands_;
  std::uint64_t posted_ = 0, finished_ = 0;
  bool stop_ = false;
  mutable std::mutex overlayLock_;
  AdOverlay overlay_;
  double overlayEnds_ = 0;
  std::thread worker_;  // last: starts once everything above exists
};

Core& TheCore() {
  static Core core;
  return core;
}

void Deliver(const std::function<void()>& event) {
  if (event) event();
}

// Worker only: ends a simulated load.
void FinishLoad(Core& core, AdState& ad) {
  std::uniform_real_distribution<float> roll(0.0f, 1.0f);
  const bool failed = core.settings.failRate > 0 && roll(core.random) < core.settings.failRate;
  ad.status = failed ? AdStatus::Idle : AdStatus::Loaded;
  Deliver(failed ? ad.events.onFailedToLoad : ad.events.onLoaded);
}

}  // namespace

RewardedAd::RewardedAd(const std::string& unitId, RewardedAdEvents events) : unitId_(unitId) {
  Core& core = TheCore();
  id_ = core.nextId++;
  core.Do([&core, id = id_, events = std::move(events)] { core.ads[id].events = events; });
}

RewardedAd::~RewardedAd() {
  Core& core = TheCore();
  core.Do([&core, id = id_] {
    core.ads.erase(id);
    if (core.showingId == id) {
      core.showingId = 0;
      core.showEarned = false;
      core.SetOverlay({});
    }
  });
}

void RewardedAd::Load() {
  Core& core = TheCore();
  core.loads++;
  core.Do([&core, id = id_] {
    auto it = core.ads.find(id);
    if (it == core.ads.end()) return;
    AdState& ad = it->second;
    if (ad.status == AdStatus::Loading || ad.status == AdStatus::Showing) return;
    if (core.settings.mode == AdsSdkMode::None) {
      ad.status = AdStatus::Idle;
      Deliver(ad.events.onFailedToLoad);
      return;
    }
    ad.status = AdStatus::Loading;
    ad.loadDue = core.clock.load() + core.settings.loadSeconds;
    if (core.settings.loadSeconds <= 0) FinishLoad(core, ad);
  });
}

bool RewardedAd::IsLoaded() const {
  Core& core = TheCore();
  bool loaded = false;
  core.Do([&core, &loaded, id = id_] {
    auto it = core.ads.find(id);
    loaded = it != core.ads.end() && it->second.status == AdStatus::Loaded;
  });
  return loaded;
}

void RewardedAd::Show() {
  Core& core = TheCore();
  core.Do([&core, id = id_, unit = unitId_] {
    auto it = core.ads.find(id);
    if (it == core.ads.end() || it->second.status != AdStatus::Loaded || core.showingId != 0) return;
    it->second.status = AdStatus::Showing;
    core.showingId = id;
    core.showEarned = false;
    core.showEnds = core.clock.load() + core.settings.adSeconds;
    core.shows++;
    AdOverlay overlay;
    overlay.isShowing = true;
    overlay.secondsLeft = core.settings.adSeconds;
    overlay.canClose = true;
    overlay.unitId = unit;
    core.SetOverlay(overlay, core.showEnds);
    Deliver(it->second.events.onOpening);
  });
}

void AdsSdk::Configure(const AdsSdkSettings& settings) {
  Core& core = TheCore();
  core.Do([&core, settings] {
    core.settings = settings;
    core.random.seed(settings.seed);
    core.clock = 0;
    core.showingId = 0;
    core.showEarned = false;
    core.SetOverlay({});
    for (auto& [id, ad] : core.ads) ad.status = AdStatus::Idle;
  });
  core.loads = 0;
  core.shows = 0;
  core.commandsRun = 0;
}

AdsSdkSettings AdsSdk::Settings() {
  Core& core = TheCore();
  AdsSdkSettings out;
  core.Do([&] { out = core.settings; });
  return out;
}

void AdsSdk::Tick(float seconds) {
  if (seconds <= 0) return;
  Core& core = TheCore();
  const double now = core.clock.load() + seconds;
  core.clock = now;
  // Nothing loading or counting down falls due yet: the worker is not disturbed.
  if (now < core.nextDue.load()) return;
  core.Do([&core] {
    const double at = core.clock.load();
    // Loads that fell due, in the order the ads were made.
    for (auto& [id, ad] : core.ads)
      if (ad.status == AdStatus::Loading && ad.loadDue <= at) FinishLoad(core, ad);
    if (core.showingId == 0 || core.showEarned || at < core.showEnds) return;
    core.showEarned = true;
    AdOverlay overlay = core.Overlay();
    overlay.secondsLeft = 0;
    overlay.rewardEarned = true;
    core.SetOverlay(overlay, core.showEnds);
    auto it = core.ads.find(core.showingId);
    if (it != core.ads.end()) Deliver(it->second.events.onUserEarnedReward);
  });
}

AdOverlay AdsSdk::Overlay() { return TheCore().Overlay(); }

void AdsSdk::Close() {
  Core& core = TheCore();
  core.Do([&core] {
    if (core.showingId == 0) return;
    const std::uint64_t id = core.showingId;
    core.showingId = 0;
    core.showEarned = false;
    core.SetOverlay({});
    auto it = core.ads.find(id);
    if (it == core.ads.end()) return;
    it->second.status = AdStatus::Used;
    Deliver(it->second.events.onClosed);
  });
}

int AdsSdk::LoadRequestCount() { return TheCore().loads; }
int AdsSdk::ShowCount() { return TheCore().shows; }
int AdsSdk::WorkerCommandCount() { return TheCore().commandsRun; }
NetworkReachability AdsSdk::Reachability() { return TheCore().reachability; }
void AdsSdk::SetReachability(NetworkReachability value) { TheCore().reachability = value; }

}  // namespace engine
