// The colours of the screen interface, shared by the HUD and panel builders.
#pragma once

#include "engine/math.h"

namespace palette {
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kDark{0.3f, 0.2f, 0.3f, 1};  // texts on light panels
inline constexpr engine::Color kGreen{0.4f, 0.78f, 0.35f, 1};
inline constexpr engine::Color kBlue{0.3f, 0.6f, 1.0f, 1};
inline constexpr engine::Color kGold{0.95f, 0.7f, 0.15f, 1};
inline constexpr engine::Color kPanelColor{1.0f, 0.97f, 0.9f, 1};
inline constexpr engine::Color kTitleColor{0.98f, 0.65f, 0.25f, 1};
}  // namespace palette
