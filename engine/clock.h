// The local date-time clock. Tests set "now" and move it; --now starts the clock at
// a given moment that then runs on. Text forms: ISO 8601 (records) and the
// locale's short date + long time (stand-alone keys). Unparseable text reads as absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int fraction = 0;        // ten-millionths of a second (0 to 9,999,999)
  bool hasOffset = false;  // taken from the clock (with the local offset)
  int offsetMinutes = 0;

  static DateTime MinValue() { return {}; }
  // Midnight of the same day, without an offset.
  DateTime Date() const;
  // Seconds since 0001-01-01T00:00:00 of the civil fields (offset ignored).
  double Serial() const;
  static DateTime FromSerial(double seconds);
  // Ten-millionths of a second since 0001-01-01T00:00:00 (offset ignored); exact.
  std::int64_t Ticks() const;
  static DateTime FromTicks(std::int64_t ticks);  // clamped to 0001-01-01 .. 9999-12-31
  DateTime AddSeconds(double seconds) const;      // keeps the offset
  bool operator<(const DateTime& o) const { return Ticks() < o.Ticks(); }
  bool SameCivil(const DateTime& o) const;

  // 2024-03-05T13:45:12.5+08:00, 2024-03-05T00:00:00 or 0001-01-01T00:00:00.
  std::string ToIso() const;
  static std::optional<DateTime> ParseIso(const std::string& text);
  // Short date + long time of the locale, whole seconds: 3/5/2024 1:45:12 PM.
  std::string ToLocaleText() const;
  static std::optional<DateTime> ParseLocaleText(const std::string& text);
};

class Clock {
 public:
  // The system's local time with its UTC offset, unless a start was set below.
  static DateTime Now();
  // Stops the clock at `now` (tests); Advance() moves it in every mode.
  static void SetFixed(const DateTime& now);
  static void Advance(double seconds);
  // Starts the clock at `now` and lets it run on with real time.
  static void SetRunningFrom(const DateTime& now);
  static void UseSystem();
};

}  // namespace engine
