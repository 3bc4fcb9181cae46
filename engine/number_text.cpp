#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ShortestFloatText(float value) {
  if (std::isnan(value)) return "nan";
  char buf[32];
  // Nine significant digits always read back as the same float; fewer usually do.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
}

bool ParseDecimal(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

}  // namespace engine
