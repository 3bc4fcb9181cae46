// Date-time text forms, calendar arithmetic and the settable clock.
#include "engine/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

using engine::Clock;
using engine::DateTime;

namespace {

// The helpers build date-time values from plain fields, and the tests check them against ISO text,
// US locale text and a count of seconds, mostly in both directions. A fraction counts
// ten-millionths of a second, so 5'000'000 is half a second. An offset is optional and separate
// from the civil fields. The Clock tests then set the process-wide clock to a fixed, running or
// system source and read it through Now.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int fraction = 0) {
  DateTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  t.fraction = fraction;
  return t;
}

// Works on its own copy, so the argument stays without an offset. Minutes count east of UTC: 480
// is +08:00 and -300 is -05:00.
DateTime WithOffset(DateTime t, int minutes) {
  t.hasOffset = true;
  t.offsetMinutes = minutes;
  return t;
}

// Compares the written fields, not the moment they name, so the same instant under two different
// offsets counts as different.
void ExpectSame(const DateTime& a, const DateTime& b) {
  EXPECT_TRUE(a.SameCivil(b)) << a.ToIso() << " vs " << b.ToIso();
  EXPECT_EQ(a.hasOffset, b.hasOffset) << a.ToIso();
  EXPECT_EQ(a.offsetMinutes, b.offsetMinutes) << a.ToIso();
}

TEST(DateTimeTest, IsoFormsMatchTheRecordWriterAndReadBack) {
  // Trailing zeros of the fraction are dropped but leading ones stay: 120'000 is written as .012
  // and 1 as .0000001. A value without an offset gets no suffix, while an offset of zero is
  // written as +00:00.
  const struct {
    DateTime value;
    const char* text;
  } cases[] = {
      {WithOffset(At(2024, 3, 5, 13, 45, 12, 5'000'000), 480), "2024-03-05T13:45:12.5+08:00"},
      {At(2024, 3, 5), "2024-03-05T00:00:00"},
      {DateTime::MinValue(), "0001-01-01T00:00:00"},
      {WithOffset(At(2023, 12, 31, 23, 59, 59, 1'234'567), -300), "2023-12-31T23:59:59.1234567-05:00"},
      {WithOffset(At(2024, 7, 1, 8, 0, 0, 1), 0), "2024-07-01T08:00:00.0000001+00:00"},
      {WithOffset(At(2024, 7, 1, 8, 0, 0, 120'000), 330), "2024-07-01T08:00:00.012+05:30"},
      {At(9999, 12, 31, 23, 59, 59, 9'999'999), "9999-12-31T23:59:59.9999999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToIso(), c.text);
    const std::optional<DateTime> back = DateTime::ParseIso(c.text);
    // Stops the test here, because the next line reads through the optional.
    ASSERT_TRUE(back) << c.text;
    ExpectSame(*back, c.value);
  }
}

// Reading Z sets an offset of zero, which is not the same as having none.
TEST(DateTimeTest, IsoTrailingZReadsAsOffsetZero) {
  const auto t = DateTime::ParseIso("2024-03-05T13:45:12.25Z");
  ASSERT_TRUE(t);
  ExpectSame(*t, WithOffset(At(2024, 3, 5, 13, 45, 12, 2'500'000), 0));
}

TEST(DateTimeTest, IsoRejectsGarbageAndImpossibleDates) {
  // Besides plain garbage, the list has days that miss their month, fields one past their range,
  // missing digits, an eighth fraction digit, and text left over after a valid start. 1900 has no
  // leap day, as it divides by 100 but not by 400.
  const char* bad[] = {"",
                       "garbage",
                       "2024-13-01T00:00:00",
                       "2024-00-10T00:00:00",
                       "2024-02-30T00:00:00",
                       "2023-02-29T00:00:00",
                       "1900-02-29T00:00:00",
                       "2024-04-31T00:00:00",
                       "0000-01-01T00:00:00",
                       "2024-03-05T24:00:00",
                       "2024-03-05T13:60:00",
                       "2024-03-05T13:45:60",
                       "2024-03-05 13:45:12",
                       "2024-3-5T13:45:12",
                       "2024-03-05",
                       "2024-03-05T13:45:12.",
                       "2024-03-05T13:45:12.12345678",
                       "2024-03-05T13:45:12+8:00",
                       "2024-03-05T13:45:12+08",
                       "2024-03-05T13:45:12+15:00",
                       "2024-03-05T13:45:12Zjunk",
                       "2024-03-05T00:00:00 ",
                       "3/5/2024 1:45:12 PM"};
  for (const char* text : bad) EXPECT_FALSE(DateTime::ParseIso(text)) << text;
}

TEST(DateTimeTest, IsoAcceptsLeapDays) {
  // 2000 and 1600 divide by 400, so they keep the leap day that other century years lose.
  for (const char* text : {"2024-02-29T00:00:00", "2000-02-29T12:00:00", "1600-02-29T00:00:00"})
    EXPECT_TRUE(DateTime::ParseIso(text)) << text;
}

TEST(DateTimeTest, LocaleTextIsTheUsGeneralFormAndReadsBack) {
  // Month, day and hour have no leading zero, while minutes and seconds have two digits and the
  // year four. The hour is on a twelve-hour clock: hour 0 is written as 12 AM and hour 12 as 12
  // PM.
  const struct {
    DateTime value;
    const char* text;
  } cases[] = {
      {At(2024, 3, 5, 13, 45, 12), "3/5/2024 1:45:12 PM"},    {At(2023, 12, 31, 0, 5, 9), "12/31/2023 12:05:09 AM"},
      {At(2024, 11, 20, 12, 0, 0), "11/20/2024 12:00:00 PM"}, {At(2024, 1, 1, 11, 59, 59), "1/1/2024 11:59:59 AM"},
      {At(2024, 2, 29, 23, 0, 1), "2/29/2024 11:00:01 PM"},   {DateTime::MinValue(), "1/1/0001 12:00:00 AM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToLocaleText(), c.text);
    const auto back = DateTime::ParseLocaleText(c.text);
    ASSERT_TRUE(back) << c.text;
    ExpectSame(*back, c.value);
  }
}

TEST(DateTimeTest, LocaleTextDropsFractionAndOffset) {
  const DateTime now = WithOffset(At(2024, 3, 5, 13, 45, 12, 5'000'000), 480);
  EXPECT_EQ(now.ToLocaleText(), "3/5/2024 1:45:12 PM");
  // The loss is for good: what is read back has no offset and a fraction of zero.
  ExpectSame(*DateTime::ParseLocaleText(now.ToLocaleText()), At(2024, 3, 5, 13, 45, 12));
}

TEST(DateTimeTest, LocaleTextRejectsAnythingElse) {
  // The hour must be 1 to 12, so both 13 PM and 0 AM are refused. Seconds, the AM or PM mark and a
  // four-digit year are required.
  const char* bad[] = {"",
                       "garbage",
                       "13/5/2024 1:45:12 PM",
                       "2/30/2024 1:45:12 PM",
                       "3/5/2024 13:45:12 PM",
                       "3/5/2024 0:45:12 AM",
                       "3/5/2024 1:45:12",
                       "3/5/2024 1:45 PM",
                       "3/5/24 1:45:12 PM",
                       "3/5/2024 1:45:12 XM",
                       "3/5/2024 1:45:12 PM extra",
                       "2024-03-05T13:45:12"};
  for (const char* text : bad) EXPECT_FALSE(DateTime::ParseLocaleText(text)) << text;
}

TEST(DateTimeTest, SerialCountsCivilSecondsFromYearOne) {
  EXPECT_EQ(DateTime::MinValue().Serial(), 0.0);
  EXPECT_EQ(At(1, 1, 2).Serial(), 86400.0);
  // The 1999 years before 2000 give 1999 * 365 = 729635 days plus 484 leap days (499 - 19 + 4),
  // which makes 730119.
  EXPECT_EQ(At(2000, 1, 1).Serial(), 730119.0 * 86400.0);
  EXPECT_EQ(At(2024, 3, 5, 0, 0, 1, 5'000'000).Serial() - At(2024, 3, 5).Serial(), 1.5);
  // The offset does not take part.
  EXPECT_EQ(WithOffset(At(2024, 3, 5, 10), 480).Serial(), At(2024, 3, 5, 10).Serial());
  // Two minutes across midnight, also across a month and a year end.
  EXPECT_EQ(At(2024, 3, 6, 0, 1).Serial() - At(2024, 3, 5, 23, 59).Serial(), 120.0);
  EXPECT_EQ(At(2024, 1, 1, 0, 1).Serial() - At(2023, 12, 31, 23, 59).Serial(), 120.0);
}

TEST(DateTimeTest, LeapYearsFollowTheGregorianRules) {
  // The gap from February 28 to March 1 is two days in a leap year and one otherwise, so each row
  // tests the rule without naming February 29.
  const struct {
    int year;
    double daysFromFeb28ToMar1;
  } cases[] = {{2023, 1}, {2024, 2}, {1900, 1}, {2000, 2}, {2100, 1}, {4, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(At(c.year, 3, 1).Serial() - At(c.year, 2, 28).Serial(), c.daysFromFeb28ToMar1 * 86400.0) << c.year;
}

TEST(DateTimeTest, FromSerialAndTicksInvertTheCivilFields) {
  // The fractions here are zero or one half, which a double holds exactly beside a large count of
  // seconds. Smaller fractions could be rounded on the way through Serial.
  const DateTime samples[] = {DateTime::MinValue(), At(2024, 2, 29, 23, 59, 59), At(2024, 3, 5, 13, 45, 12, 5'000'000),
                              At(1999, 12, 31, 12, 0, 0), At(9999, 12, 31, 23, 59, 59)};
  for (const DateTime& t : samples) {
    ExpectSame(DateTime::FromSerial(t.Serial()), t);
    ExpectSame(DateTime::FromTicks(t.Ticks()), t);
  }
  // A count before year one is held at the smallest date.
  ExpectSame(DateTime::FromSerial(-5), DateTime::MinValue());
}

TEST(DateTimeTest, AddSecondsCrossesDaysAndKeepsTheOffset) {
  const DateTime t = WithOffset(At(2024, 2, 28, 23, 59, 30), 480);
  ExpectSame(t.AddSeconds(45), WithOffset(At(2024, 2, 29, 0, 0, 15), 480));
  // Two days on from February 28 is March 1, because 2024 has a February 29 in between.
  ExpectSame(t.AddSeconds(86400 * 2), WithOffset(At(2024, 3, 1, 23, 59, 30), 480));
  // A negative amount borrows from the seconds: 30 - 0.25 leaves 29 and a fraction of 7'500'000.
  ExpectSame(t.AddSeconds(-0.25), WithOffset(At(2024, 2, 28, 23, 59, 29, 7'500'000), 480));
  ExpectSame(At(2024, 12, 31, 23, 59, 59).AddSeconds(1), At(2025, 1, 1));
}

TEST(DateTimeTest, DateIsMidnightWithoutOffsetAndOrderingFollowsTheFields) {
  const DateTime t = WithOffset(At(2024, 3, 5, 13, 45, 12, 5), 480);
  // Date drops the offset together with the time of day.
  ExpectSame(t.Date(), At(2024, 3, 5));
  EXPECT_EQ(t.Date().ToIso(), "2024-03-05T00:00:00");
  // The values differ by a single fraction unit, so the order must look at the last field. The
  // next check has a later day against a later time, and the day decides.
  EXPECT_TRUE(At(2024, 3, 5, 13, 45, 12, 4) < At(2024, 3, 5, 13, 45, 12, 5));
  EXPECT_FALSE(At(2024, 3, 6) < At(2024, 3, 5, 23, 59, 59));
  EXPECT_FALSE(At(2024, 3, 5).SameCivil(At(2024, 3, 5, 0, 0, 0, 1)));
}

class ClockTest : public ::testing::Test {
 protected:
  // The clock is static, so a time set by one test would otherwise reach the next.
  void TearDown() override { Clock::UseSystem(); }
};

TEST_F(ClockTest, AFixedClockStaysUntilAdvanced) {
  const DateTime start = WithOffset(At(2024, 3, 5, 23, 59), 480);
  Clock::SetFixed(start);
  ExpectSame(Clock::Now(), start);
  ExpectSame(Clock::Now(), start);
  // Two minutes from 23:59 cross midnight, so the date must move on as well. Going back a day
  // afterwards keeps the time and the offset.
  Clock::Advance(120);
  ExpectSame(Clock::Now(), WithOffset(At(2024, 3, 6, 0, 1), 480));
  Clock::Advance(-86400);
  ExpectSame(Clock::Now(), WithOffset(At(2024, 3, 5, 0, 1), 480));
}

TEST_F(ClockTest, ARunningClockStartsAtItsValueAndCanBeAdvanced) {
  const DateTime start = At(2030, 1, 1, 8);
  Clock::SetRunningFrom(start);
  // Real time runs on between the calls, so only bounds can be checked: not before the start, and
  // less than an hour after it.
  const DateTime first = Clock::Now();
  EXPECT_FALSE(first < start);
  EXPECT_LT(first.Serial() - start.Serial(), 3600.0);
  Clock::Advance(3600);
  const DateTime later = Clock::Now();
  // The hour added comes on top of the time that really passed, so the difference is at least
  // 3600.
  EXPECT_GE(later.Serial() - first.Serial(), 3600.0);
  EXPECT_FALSE(later.hasOffset);
}

TEST_F(ClockTest, TheSystemClockCarriesTheLocalOffset) {
  const char* oldTz = getenv("TZ");
  // Copied at once, since the text getenv points to may change when the variable is set below.
  const std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC-8", 1);  // POSIX sign: eight hours east of UTC
  // Makes the C library take up the changed variable; it is called again after the old value is
  // put back.
  tzset();
  Clock::UseSystem();
  const DateTime now = Clock::Now();
  // The saved string is empty both for an unset and for an empty variable, so the pointer decides
  // between setting and removing it.
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  EXPECT_TRUE(now.hasOffset);
  EXPECT_EQ(now.offsetMinutes, 480);
  EXPECT_TRUE(DateTime::ParseIso(now.ToIso())) << now.ToIso();
}

}  // namespace
