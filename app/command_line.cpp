/*
 * Turns the program's arguments into one Options value or one error text, and holds the usage text
 * and a check for output folders. ParseCommandLine walks the arguments once; small parsers and
 * name checks judge each value as it is read, and ConflictOf then judges the finished set of
 * flags. The first fault ends the parse, and its text takes the place of the options, so a caller
 * never gets half-filled ones. CheckOutputFolder stands apart from parsing and is the one function
 * here that touches the disk.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "app/panel_control.h"
#include "core/enums.h"
#include "engine/clock.h"
#include "engine/number_text.h"
#include "scene/game_scenes.h"

namespace {

// Plain decimal only: digits with at most one decimal point (no sign, exponent, hex
// or spaces), below a billion seconds.
bool ParseDouble(const std::string& s, double& out) {
  // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be.
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // With no point, find gives npos and whole is the entire text. "12.5" splits into "12" and "5";
  // "1.2.3" leaves "2.3" as the fraction, which the digit test then refuses.
  const std::size_t point = s.find('.');
  const std::string whole = s.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : s.substr(point + 1);
  // all_of is true for an empty range, so emptiness is tested on its own; this refuses ".5", and
  // the next test refuses "5." the same way.
  if (whole.empty() || !std::all_of(whole.begin(), whole.end(), digit)) return false;
  if (point != std::string::npos && (fraction.empty() || !std::all_of(fraction.begin(), fraction.end(), digit)))
    return false;
  return engine::ParseDecimal(s, out) && out < 1e9;
}

// from_chars takes no leading space or plus sign and reports a number too big for 64 bits. It
// stops at the first non-digit, so the end test is what refuses "12x"; out may hold 12 by then, so
// use it only on true.
bool ParseU64(const std::string& s, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 10);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// An empty result means the word was not understood, which is different from false. The match is
// exact, so "True" is refused.
std::optional<bool> ParseBool(const std::string& s) {
  if (s == "1" || s == "true" || s == "on") return true;
  if (s == "0" || s == "false" || s == "off") return false;
  return std::nullopt;
}

// Counts through the enum, so the Language values must run from 0 without gaps up to
// kLanguageCount.
std::string LanguageList() {
  std::string names;
  for (int i = 0; i < kLanguageCount; ++i) names += (i ? ", " : "") + std::string(ToString(static_cast<Language>(i)));
  return names;
}

// Flags that mean something only beside another, or that the run would drop without a
// word; empty when the flags go together.
std::string ConflictOf(const Options& o) {
  // Only the first conflict found is reported, so the order of these tests decides which message a
  // user with several sees.
  if (o.declineAds && !o.autoplay) return "--decline-ads is for the built-in player: it needs --autoplay";
  // Tests the Given flag because the pace itself cannot tell: "--player-pace quick" stores the
  // same value as the default.
  if (o.playerPaceGiven && !o.autoplay) return "--player-pace is for the built-in player: it needs --autoplay";
  if (o.trace && !o.autoplay) return "--trace follows the built-in player: it needs --autoplay";
  if (!o.balanceReport.empty() && !o.autoplay)
    return "--balance-report reports on the built-in player's game: it needs --autoplay";
  if (!o.openPanel.empty() && o.screenshot.empty())
    return "--open-panel opens a panel for a picture: it needs --screenshot";
  if (o.printSave && o.autoplay)
    return "--print-save only reads the save and plays nothing: it cannot go with --autoplay";
  if (o.printSave && !o.screenshot.empty())
    return "--print-save only reads the save and plays nothing: it cannot go with --screenshot";
  if (o.headless && !o.screenshot.empty())
    return "--screenshot draws the window's picture: it cannot go with --headless (without a display it draws off "
           "screen)";
  return "";
}

}  // namespace

// The defaults named here are plain text, so a changed default in Options must be changed here
// too. The event kinds come from EventKindNames, as they do in the --open-panel error.
std::string UsageText() {
  return "usage: farmtoshelf [options]\n"
         "  --headless               run the simulation without a window\n"
         "  --seconds N              seconds of game time to run (headless default 600)\n"
         "  --data-dir DIR           folder of the save (default: $XDG_DATA_HOME/farmtoshelf)\n"
         "  --seed S                 seed of the random source (default 1)\n"
         "  --now YYYY-MM-DDTHH:MM:SS  start the clock at this local time\n"
         "  --print-save             print every saved key and the task files, then exit\n"
         "  --ads none|simulated     rewarded-ad stand-in mode (default simulated)\n"
         "  --ad-is-release 0|1      use the release ad unit (default 1)\n"
         "  --disable-ads 0|1        grant every rewarded request at once (default 0)\n"
         "  --not-ad 0|1             grant the reward when no ad is ready (default 1)\n"
         "  --screenshot FILE        run --seconds of game time, write the frame as PNG, exit\n"
         "  --language NAME          show the interface in this language for this run\n"
         "  --shop N|NAME            start in shop N (1, 2) or the shop named NAME (Scene1, Scene2) for this run\n"
         "  --open-panel NAME        open a panel (settings, staff, upgrade, quests, tasks, signin, help, languages, "
         "event, event:KIND, event-active:KIND, blindbox, blindbox-draw, blindbox-prize, moneyman, tip, ad, quest-go, "
         "theft, stack:GOOD, look:SPOT (a close look at that spot: an area, e.g. look:MilkRack0, or StaffCircles, the "
         "staff circles shown); "
         "none "
         "closes the open one) before the screenshot; KIND is one of " +
         EventKindNames() +
         "\n"
         "  --autoplay               let the built-in player play (with --screenshot: the picture of its game)\n"
         "  --decline-ads            with --autoplay: the built-in player declines every rewarded ad\n"
         "  --player-pace quick|human  with --autoplay: answer at once (default) or at a person's pace\n"
         "  --trace                  with --autoplay: print every decision of the built-in player to stderr\n"
         "  --balance-report DIR     with --autoplay: write balance.csv and balance.png to DIR\n"
         "  --help                   show this text\n";
}

// Expects the arguments without the program's name, since the first element is already read as an
// option. A repeated flag overwrites the earlier value, so the last one wins.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  // Moves the caller's i on to the value, so the loop does not read it again as a flag. The next
  // argument is taken whatever it looks like: "--seed --headless" fails as a bad number.
  auto need = [&](std::size_t& i, const std::string& flag, std::string& value) -> std::string {
    if (i + 1 >= args.size()) return flag + " needs a value";
    value = args[++i];
    return "";
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Stays bound to the flag's own element after need has moved i, so the messages and choices
    // below can still use it.
    const std::string& a = args[i];
    std::string v, err;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--print-save") {
      o.printSave = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--decline-ads") {
      o.declineAds = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (!ParseDouble(v, o.seconds)) return {std::nullopt, "--seconds: not a number of seconds: " + v};
      // ParseDouble accepts "0", so zero is refused here.
      if (o.seconds <= 0) return {std::nullopt, "--seconds: the run needs more than 0 seconds, got " + v};
      o.secondsGiven = true;
    } else if (a == "--seed") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (!ParseU64(v, o.seed)) return {std::nullopt, "--seed: not a whole number: " + v};
    } else if (a == "--data-dir") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      // An empty dataDir means the flag was not given and selects the default folder, so an empty
      // value must not pass for one.
      if (v.empty()) return {std::nullopt, "--data-dir: the folder name is empty"};
      o.dataDir = v;
    } else if (a == "--now") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      // Only tests the text; the string is kept, and SetUpGame parses it again when it starts the
      // clock.
      if (!engine::DateTime::ParseIso(v)) return {std::nullopt, "--now: not a date-time (YYYY-MM-DDTHH:MM:SS): " + v};
      o.now = v;
    } else if (a == "--ads") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (v != "none" && v != "simulated") return {std::nullopt, "--ads: expected none or simulated, got " + v};
      o.ads = v;
    } else if (a == "--ad-is-release" || a == "--disable-ads" || a == "--not-ad") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      // These three settings stay unset unless their flag appears, and SetUpGame then keeps the ad
      // manager's own default.
      auto b = ParseBool(v);
      if (!b) return {std::nullopt, a + ": expected 0 or 1, got " + v};
      (a == "--ad-is-release" ? o.adIsRelease : a == "--disable-ads" ? o.isDisableAds : o.isNotAd) = *b;
    } else if (a == "--screenshot") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (v.empty()) return {std::nullopt, "--screenshot: the file name is empty"};
      o.screenshot = v;
    } else if (a == "--balance-report") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (v.empty()) return {std::nullopt, "--balance-report: the folder name is empty"};
      o.balanceReport = v;
    } else if (a == "--shop") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      // Shops are numbered from 1 in list order: "2" matches at n = 1 and stores shops[1]. The
      // scene id is stored in either case, never the number.
      const std::vector<std::string>& shops = ShopSceneIds();
      std::string id;
      for (std::size_t n = 0; n < shops.size(); ++n)
        if (v == std::to_string(n + 1) || v == shops[n]) id = shops[n];
      if (id.empty()) {
        std::string names;
        for (std::size_t n = 0; n < shops.size(); ++n) names += (n ? ", " : "") + shops[n];
        return {std::nullopt,
                "--shop: no shop " + v + " (1 to " + std::to_string(shops.size()) + ", or " + names + ")"};
      }
      o.shop = id;
    } else if (a == "--player-pace") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (!autoplay::ParsePlayerPace(v, o.playerPace))
        return {std::nullopt, "--player-pace: unknown pace " + v + " (quick, human)"};
      o.playerPaceGiven = true;
    } else if (a == "--language") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (!LanguageFromString(v))
        return {std::nullopt, "--language: unknown language " + v + " (" + LanguageList() + ")"};
      o.language = v;
    } else if (a == "--open-panel") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      // Refused here, a wrong name fails before any window is opened.
      if (!IsPanelName(v))
        return {std::nullopt, "--open-panel: unknown panel " + v +
                                  " (events: event:KIND or event-active:KIND, KIND one of " + EventKindNames() + ")"};
      o.openPanel = v;
    } else {
      return {std::nullopt, "unknown option: " + a};
    }
  }
  // Help skips the conflict test, so "--help --trace" still works; an unknown option or bad value
  // has already returned its error.
  if (o.help) return {o, ""};
  // Runs after the loop, so flags may come in either order.
  const std::string conflict = ConflictOf(o);
  if (!conflict.empty()) return {std::nullopt, conflict};
  return {o, ""};
}

bool CheckOutputFolder(const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // If creating failed, the test stops there and ec keeps that reason; otherwise is_directory sets
  // ec afresh.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    if (error) *error = "cannot make the folder " + dir + (ec ? ": " + ec.message() : std::string(": not a folder"));
    return false;
  }
  // The process id keeps two runs checking the same folder from using one name.
  const std::string probe = dir + "/.farmtoshelf-write-check-" + std::to_string(getpid());
  // O_EXCL refuses a file that already exists, so the unlink below removes only what this call
  // made.
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot write in " + dir + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}
