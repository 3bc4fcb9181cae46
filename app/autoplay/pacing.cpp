/*
 * Boils the recorded run down to the figures the balance is judged by; purchases are taken to be
 * in ascending order.
 */
#include "app/autoplay/pacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace autoplay {

double Pacing::LargestGap() const {
  double largest = 0, last = 0;
  for (double t : purchases) {
    largest = std::max(largest, t - last);
    last = t;
  }
  // Purchases at 60 and 200 with the run stopped at 500 give 300 while quests remain, but 140 once
  // all are claimed.
  if (allQuestsAt < 0) largest = std::max(largest, endedAt - last);
  return largest;
}

double Pacing::LargestGapStart() const {
  double largest = 0, last = 0, start = 0;
  for (double t : purchases) {
    // Strictly greater, so of equal gaps the earliest is reported.
    if (t - last > largest) largest = t - last, start = last;
    last = t;
  }
  if (allQuestsAt < 0 && endedAt - last > largest) start = last;
  return start;
}

void Pacing::WriteCsv(std::ostream& out) const {
  out << "minute,money,quests_claimed,areas_built,staff_hired,customers_served\n";
  for (const MinuteRecord& r : minutes)
    out << r.minute << ',' << r.money << ',' << r.quests << ',' << r.areas << ',' << r.staff << ',' << r.served << '\n';
}

std::string Clock(double seconds) {
  // Rounded before splitting, so 59.6 gives 1:00; negatives give 0:00.
  const long total = std::lround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof(text), "%ld:%02ld", total / 60, total % 60);
  return text;
}

}  // namespace autoplay
