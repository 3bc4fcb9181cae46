#include "app/command_line.h"

#include <charconv>

namespace {

bool ParseDouble(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && out >= 0 && out < 1e9;
  } catch (...) {
    return false;
  }
}

bool ParseU64(const std::string& s, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

std::optional<bool> ParseBool(const std::string& s) {
  if (s == "1" || s == "true" || s == "on") return true;
  if (s == "0" || s == "false" || s == "off") return false;
  return std::nullopt;
}

}  // namespace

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
         "  --open-panel NAME        open a panel (settings, staff, upgrade, quests, tasks, signin, help, languages, "
         "event, blindbox, blindbox-draw, blindbox-prize, moneyman, ad; none closes the open one) before the "
         "screenshot\n"
         "  --autoplay               let the built-in player play\n"
         "  --balance-report DIR     with --autoplay: write balance.csv and balance.png to DIR\n"
         "  --help                   show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  auto need = [&](std::size_t& i, const std::string& flag, std::string& value) -> std::string {
    if (i + 1 >= args.size()) return flag + " needs a value";
    value = args[++i];
    return "";
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v, err;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--print-save") {
      o.printSave = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (!ParseDouble(v, o.seconds)) return {std::nullopt, "--seconds: not a number of seconds: " + v};
      o.secondsGiven = true;
    } else if (a == "--seed") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (!ParseU64(v, o.seed)) return {std::nullopt, "--seed: not a whole number: " + v};
    } else if (a == "--data-dir") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      o.dataDir = v;
    } else if (a == "--now") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      o.now = v;
    } else if (a == "--ads") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      if (v != "none" && v != "simulated") return {std::nullopt, "--ads: expected none or simulated, got " + v};
      o.ads = v;
    } else if (a == "--ad-is-release" || a == "--disable-ads" || a == "--not-ad") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      auto b = ParseBool(v);
      if (!b) return {std::nullopt, a + ": expected 0 or 1, got " + v};
      (a == "--ad-is-release" ? o.adIsRelease : a == "--disable-ads" ? o.isDisableAds : o.isNotAd) = *b;
    } else if (a == "--screenshot") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      o.screenshot = v;
    } else if (a == "--balance-report") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      o.balanceReport = v;
    } else if (a == "--language") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      o.language = v;
    } else if (a == "--open-panel") {
      if (!(err = need(i, a, v)).empty()) return {std::nullopt, err};
      o.openPanel = v;
    } else {
      return {std::nullopt, "unknown option: " + a};
    }
  }
  return {o, ""};
}
