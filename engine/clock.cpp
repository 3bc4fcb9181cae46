/*
 * Converts calendar dates to and from a count of 100-nanosecond ticks, reads and writes two text
 * forms, and keeps one process-wide "now". Shifts go through Ticks and FromTicks, which hold
 * results within years 1 to 9999. The Clock methods share a single ClockState under its mutex, and
 * its mode decides whether Now returns a fixed value, a start plus elapsed time, or the shifted
 * system time.
 */
#include "engine/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * kSecondsPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // Division truncates toward zero; taking off 399 first makes negative years round down to the
  // right 400-year era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days since 1 March. For 1 April, (153 * 1 + 2) / 5 + 1 - 1 = 31, the length of March.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 Gregorian years (400 * 365 + 97). 719468 moves day zero
  // from 0000-03-01 to 1970-01-01.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; the two must keep the same March-based year and the same
// constants.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days gathered so far before dividing by 365, so the last day of a leap year
  // is not counted into the next year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March = 0, so 10 and 11 are January and February; the next line gives
  // them back to the following calendar year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

constexpr std::int64_t kDayOfYearOne = DaysFromCivil(1, 1, 1);
// The last tick of 9999-12-31: the full number of days, less one tick.
constexpr std::int64_t kMaxTicks = (DaysFromCivil(9999, 12, 31) - kDayOfYearOne + 1) * kTicksPerDay - 1;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table. ValidFields tests the month before it calls
// this.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool ValidFields(const DateTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

// Reads text left to right; every read fails without moving when the text does not fit.
class Reader {
 public:
  // Holds a reference, so the text must outlive the reader.
  explicit Reader(const std::string& text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }
  bool Take(const char* word) {
    const std::string w(word);
    if (text_.compare(pos_, w.size(), w) != 0) return false;
    pos_ += w.size();
    return true;
  }
  // Between minDigits and maxDigits decimal digits; `count` receives how many were read.
  bool Number(int minDigits, int maxDigits, int& value, int* count = nullptr) {
    // Takes digits greedily up to maxDigits and changes pos_ and value only on success. A
    // five-digit year thus reads as four digits, and the separator after it then fails to match.
    int n = 0, v = 0;
    while (n < maxDigits && pos_ + n < text_.size() && text_[pos_ + n] >= '0' && text_[pos_ + n] <= '9')
      v = v * 10 + (text_[pos_ + n++] - '0');
    if (n < minDigits) return false;
    pos_ += n;
    value = v;
    if (count) *count = n;
    return true;
  }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

enum class Mode { System, Fixed, Running };

struct ClockState {
  std::mutex mutex;
  Mode mode = Mode::System;
  DateTime start;                     // the fixed value, or where the running clock began
  std::int64_t systemShiftTicks = 0;  // Advance() while on the system clock
  // Has meaning only in Running mode, where SetRunningFrom sets it together with start.
  std::chrono::steady_clock::time_point startedAt;
};

ClockState& State() {
  static ClockState state;
  return state;
}

DateTime SystemNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
  // Nanoseconds to ticks: 123,456,789 ns becomes 1,234,567.
  t.fraction = static_cast<int>(ts.tv_nsec / 100);
  t.hasOffset = true;
  // tm_gmtoff is in seconds east of UTC, so 28,800 becomes 480 minutes.
  t.offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return t;
}

// FromTicks knows no offset, so it is copied over. It stays the same even when the shift crosses a
// daylight saving change.
DateTime Shifted(const DateTime& t, std::int64_t ticks) {
  DateTime r = DateTime::FromTicks(t.Ticks() + ticks);
  r.hasOffset = t.hasOffset;
  r.offsetMinutes = t.offsetMinutes;
  return r;
}

std::int64_t SecondsToTicks(double seconds) {
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(seconds)) return 0;
  // A shift beyond the calendar's whole span is the same as one of exactly that span.
  const double limit = static_cast<double>(kMaxTicks / kTicksPerSecond) + 1.0;
  seconds = std::clamp(seconds, -limit, limit);
  // Whole seconds and the fraction go separately, so whole seconds stay exact.
  const double whole = std::floor(seconds);
  // floor keeps the fraction from going negative: -0.25 splits into -1 and 0.75, giving
  // -10,000,000 + 7,500,000 = -2,500,000 ticks. The clamp above keeps the product within 64 bits.
  return static_cast<std::int64_t>(whole) * kTicksPerSecond +
         std::llround((seconds - whole) * static_cast<double>(kTicksPerSecond));
}

}  // namespace

std::int64_t DateTime::Ticks() const {
  const std::int64_t days = DaysFromCivil(year, month, day) - kDayOfYearOne;
  return days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond + fraction;
}

DateTime DateTime::FromTicks(std::int64_t ticks) {
  // Clamping comes first so that the divisions and remainders below never see a negative count.
  ticks = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
  DateTime t;
  CivilFromDays(ticks / kTicksPerDay + kDayOfYearOne, t.year, t.month, t.day);
  std::int64_t rest = ticks % kTicksPerDay;
  t.fraction = static_cast<int>(rest % kTicksPerSecond);
  rest /= kTicksPerSecond;
  // For a rest of 49,512 seconds these three lines give 12, 45 and 13, that is 13:45:12.
  t.second = static_cast<int>(rest % 60);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.hour = static_cast<int>(rest / 3600);
  return t;
}

DateTime DateTime::Date() const {
  DateTime d;
  d.year = year;
  d.month = month;
  d.day = day;
  return d;
}

// Whole seconds and the fraction go separately, so whole seconds stay exact in a double.
double DateTime::Serial() const {
  const std::int64_t ticks = Ticks();
  return static_cast<double>(ticks / kTicksPerSecond) +
         static_cast<double>(ticks % kTicksPerSecond) / static_cast<double>(kTicksPerSecond);
}

// A double near present-day dates resolves only some microseconds, so a trip through Serial can
// change the last digits of the fraction. Use Ticks where it must be exact.
DateTime DateTime::FromSerial(double seconds) { return FromTicks(SecondsToTicks(seconds)); }

DateTime DateTime::AddSeconds(double seconds) const { return Shifted(*this, SecondsToTicks(seconds)); }

bool DateTime::SameCivil(const DateTime& o) const {
  return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
         second == o.second && fraction == o.fraction;
}

std::string DateTime::ToIso() const {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  std::string out(buf, static_cast<std::size_t>(n));
  // Trailing zeros are dropped, so 5,000,000 prints as ".5". The loop stops before the point
  // because a positive fraction has a digit other than 0.
  if (fraction > 0) {
    std::snprintf(buf, sizeof buf, ".%07d", fraction);
    std::string digits(buf);
    while (digits.back() == '0') digits.pop_back();
    out += digits;
  }
  if (hasOffset) {
    // The sign is printed on its own, so the parts must be positive: -210 becomes "-03:30".
    const int m = std::abs(offsetMinutes);
    n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', m / 60, m % 60);
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

std::optional<DateTime> DateTime::ParseIso(const std::string& text) {
  Reader r(text);
  DateTime t;
  if (!r.Number(4, 4, t.year) || !r.Take('-') || !r.Number(2, 2, t.month) || !r.Take('-') || !r.Number(2, 2, t.day) ||
      !r.Take('T') || !r.Number(2, 2, t.hour) || !r.Take(':') || !r.Number(2, 2, t.minute) || !r.Take(':') ||
      !r.Number(2, 2, t.second))
    return std::nullopt;
  if (r.Take('.')) {
    int digits = 0;
    if (!r.Number(1, 7, t.fraction, &digits)) return std::nullopt;
    // Scales a short fraction up to seven digits: ".5" reads as 5 with one digit and becomes
    // 5,000,000.
    for (; digits < 7; ++digits) t.fraction *= 10;
  }
  if (r.Take('Z')) {
    t.hasOffset = true;
  } else if (r.Peek('+') || r.Peek('-')) {
    const int sign = r.Peek('-') ? -1 : 1;
    r.Take(sign < 0 ? '-' : '+');
    int h = 0, m = 0;
    if (!r.Number(2, 2, h) || !r.Take(':') || !r.Number(2, 2, m) || h > 14 || m > 59) return std::nullopt;
    t.hasOffset = true;
    t.offsetMinutes = sign * (h * 60 + m);
  }
  // Number checks only how many digits there are, so a month of 13 or 30 February gets this far
  // and is refused here, as is text left over at the end.
  if (!r.AtEnd() || !ValidFields(t)) return std::nullopt;
  return t;
}

std::string DateTime::ToLocaleText() const {
  // Hours 0 and 12 both show as 12; AM or PM tells them apart.
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", month, day, year, h12, minute, second,
                              hour < 12 ? "AM" : "PM");
  return std::string(buf, static_cast<std::size_t>(n));
}

std::optional<DateTime> DateTime::ParseLocaleText(const std::string& text) {
  Reader r(text);
  DateTime t;
  int h12 = 0;
  if (!r.Number(1, 2, t.month) || !r.Take('/') || !r.Number(1, 2, t.day) || !r.Take('/') || !r.Number(4, 4, t.year) ||
      !r.Take(' ') || !r.Number(1, 2, h12) || !r.Take(':') || !r.Number(2, 2, t.minute) || !r.Take(':') ||
      !r.Number(2, 2, t.second) || !r.Take(' '))
    return std::nullopt;
  bool pm = false;
  if (r.Take("PM"))
    pm = true;
  else if (!r.Take("AM"))
    return std::nullopt;
  if (!r.AtEnd() || h12 < 1 || h12 > 12) return std::nullopt;
  // 12 counts as 0 before the PM half is added: 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
  t.hour = h12 % 12 + (pm ? 12 : 0);
  if (!ValidFields(t)) return std::nullopt;
  return t;
}

DateTime Clock::Now() {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  switch (s.mode) {
    case Mode::Fixed:
      return s.start;
    case Mode::Running: {
      // The steady clock measures the time run, so changes to the system's time do not move a
      // running clock.
      const auto ran = std::chrono::steady_clock::now() - s.startedAt;
      return Shifted(s.start, std::chrono::duration_cast<std::chrono::nanoseconds>(ran).count() / 100);
    }
    case Mode::System:
      break;
  }
  return Shifted(SystemNow(), s.systemShiftTicks);
}

void Clock::SetFixed(const DateTime& now) {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.mode = Mode::Fixed;
  s.start = now;
}

// A negative number of seconds moves the clock back. In Running mode start moves while startedAt
// stays, so the time already run still counts on top.
void Clock::Advance(double seconds) {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::int64_t ticks = SecondsToTicks(seconds);
  if (s.mode == Mode::System)
    s.systemShiftTicks += ticks;
  else
    s.start = Shifted(s.start, ticks);
}

void Clock::SetRunningFrom(const DateTime& now) {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.mode = Mode::Running;
  s.start = now;
  s.startedAt = std::chrono::steady_clock::now();
}

void Clock::UseSystem() {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.mode = Mode::System;
  // Drops earlier advances, so Now matches the real time again.
  s.systemShiftTicks = 0;
}

}  // namespace engine
