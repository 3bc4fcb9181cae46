// AutoPlayer: a built-in player for Scene1. Every frame it reads the screen (areas,
// piles, customers, money, panels) and answers with the touches a person would make:
// it steers the joystick to pads and taps buttons. It buys offered spots, harvests,
// stocks racks, feeds the machines, serves and collects at the counters, claims
// quests, tasks and sign-in days, hires and upgrades staff, chases thieves, takes the
// random events and now and then tries the blind box. It never sets game state.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>

#include "app/autoplay/finger.h"
#include "app/autoplay/human_pace.h"
#include "app/autoplay/scene_view.h"
#include "app/autoplay/walker.h"
#include "core/enums.h"

namespace engine {
class Scene;
}
class Character;

namespace autoplay {

class AutoPlayer {
 public:
  explicit AutoPlayer(engine::Scene& scene);

  // Looks at the screen and sends this frame's touches. Call before every Frame().
  void BeforeFrame();

  // Seconds of play since Scene1 came up (the scene's unscaled clock).
  double playTime() const;
  bool playing() const { return view_.bound(); }
  SceneView& view() { return view_; }
  // Declines every rewarded ad: no random event, no blind-box redraw (it never skips
  // a task, makes up a sign-in day or takes the offline bonus or the money man anyway).
  bool declineAds = false;
  // Opens the next shop once this one's quest line is done (and its price is in hand).
  bool moveOn = false;
  // One line per decision, when set (for watching what it does).
  std::function<void(const std::string&)> trace;
  // Plays at a person's pace (see HumanPace) instead of answering at once.
  void SetPace(PlayerPace pace, std::uint64_t seed) { pace_ = HumanPace(pace, seed); }

 private:
  enum class JobKind { None, Buy, Hire, Upgrade, BlindBox, Serve, Fetch, Deliver, Recycle, StepOff };
  struct Job {
    JobKind kind = JobKind::None;
    AreaView* area = nullptr;    // the area whose pad is the goal
    int pad = -1;                // its pad number; -1: the purchase pad
    Character* staff = nullptr;  // whom to hire or upgrade
    ItemType good = ItemType::Sunflower;
    engine::Vec3 spot;  // where to stand
    bool arrived = false;
    double since = 0;       // when the job (or its standing) began
    double lastChange = 0;  // when the standing last moved something
    int lastCount = -1;     // what was being watched then
    int want = 0;           // how many goods a fetch is for
    bool drawn = false;     // the blind box was drawn on this visit
    int replans = 0;
  };
  // What a panel opened on purpose is for.
  enum class Errand { None, Quests, Tasks, SignIn, Event, Staff, BlindBox, Shops };

  void Trace(const std::string& line);
  void HandleAd();
  void HandlePanel(UIPanel panel);
  bool TapOnce(const engine::GameObject* button);
  bool StartErrand();
  void Chase();
  bool PickUpLooseMoney();
  void RunJob();
  bool Stand();
  void Begin(Job job, const std::string& why);
  Job ChooseJob();
  bool ChoosePurchase(Job& job);
  bool ChooseUpgrade(Job& job);
  bool ChooseWork(Job& job);
  void CountPurchases();
  // Starts the clocks and the shop's own memory afresh when a shop comes up.
  void ForgetTheLastShop();
  // Money earned per second over the last few minutes.
  double IncomeRate() const;
  // The way to back off a pad along `away`, turned as little as needed to keep to open
  // ground clear of the pads.
  engine::Vec3 WayOff(engine::Vec3 away) const;
  // A free spot a few steps from the player, off every pad: where a wasted walk goes.
  bool SpotToWander(engine::Vec3& spot);

  engine::Scene& scene_;
  SceneView view_;
  Finger finger_;
  Walker walker_;
  Job job_;
  HumanPace pace_{PlayerPace::Quick, 1};
  bool pauseDrawn_ = false;  // the pause before the next job is decided
  bool wanderNext_ = false;  // a wasted walk comes before it
  double idleUntil_ = 0;     // no new job before this play time
  Errand errand_ = Errand::None;
  double boundAt_ = 0;
  double nextLook_ = 0;
  double tapReadyAt_ = 0;  // taps wait for the panel animations
  double errandSince_ = 0;
  double nextErrandCheck_ = 0;
  double lastPurchase_ = 0;  // play time of the last area, hire or upgrade
  double lastBlindBox_ = 0;
  double nextRouteCheck_ = 0;
  std::size_t keepOutCount_ = 0;  // the pads kept out of when the walk was planned
  bool eventTriggered_ = false;   // the event panel's trigger was tapped
  bool redrawUsed_ = false;
  bool pickingUp_ = false;                // walking to loose money
  int looseLeft_ = 0;                     // loose bills to pick up, at the last look
  double pickingUpSince_ = 0;             // since when no bill was picked up
  std::set<std::uint64_t> givenUpMoney_;  // loose bills it could not reach
  bool chasing_ = false;                  // in catch mode, after a thief
  int catchesSeen_ = 0;                   // the player's catches when the chase began
  double nextChasePlan_ = 0;
  std::deque<double> accidents_;  // when a circle or the blind box opened its panel unasked
  bool accidentCounted_ = false;
  double backOffUntil_ = 0;
  int purchases_ = -1;
  int cheapestPending_ = 0;  // the cheapest area or hire on offer, at the last look
  int lastMoney_ = -1;
  double earned_ = 0;
  std::deque<std::pair<double, double>> earnings_;  // (play time, money earned so far)
  std::set<std::uint64_t> servedIds_;               // customers seen carrying their packed box
};

}  // namespace autoplay
