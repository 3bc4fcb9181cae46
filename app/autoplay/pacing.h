// Pacing: what an autoplay run records about the economy — one record per game
// minute (money, quests, areas, staff, customers served) and the time of every
// purchase — and the figures the balance is judged by. Written to balance.csv.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace autoplay {

struct MinuteRecord {
  int minute = 0;
  int money = 0;
  int quests = 0;
  int areas = 0;
  int staff = 0;  // employees and cashiers hired
  int served = 0;
};

struct Pacing {
  std::vector<MinuteRecord> minutes;
  std::vector<double> purchases;  // play seconds of every area built, hire and upgrade
  int questCount = 23;            // the quests of the shop's line
  double allQuestsAt = -1;        // play seconds when the last quest was claimed; -1: not yet
  double endedAt = 0;             // play seconds when the run stopped

  double FirstPurchase() const { return purchases.empty() ? -1 : purchases.front(); }
  // The longest stretch without a purchase: from the start, between purchases and,
  // while the quest line is unfinished, up to the end of the run.
  double LargestGap() const;
  // Where that stretch starts (play seconds of the purchase before it, or 0).
  double LargestGapStart() const;
  // balance.csv: a header and one row per game minute.
  void WriteCsv(std::ostream& out) const;
};

// "m:ss" for a number of seconds.
std::string Clock(double seconds);

}  // namespace autoplay
