// Numbers to and from text the same way on every platform the game builds for (the
// web build's library has no float to_chars and no double from_chars).
#pragma once

#include <string>

namespace engine {

// The shortest text that reads back as the same float ("0.1", "1e+10", "-3").
std::string ShortestFloatText(float value);
// A plain decimal ("12", "0.25"); false unless all of `text` is one.
bool ParseDecimal(const std::string& text, double& out);

}  // namespace engine
