// The open full-screen panel, by name: closing it (Esc on the desktop) and opening a
// named panel for documentation screenshots and the autoplay player.
#pragma once

#include <string>

// Closes the panel that owns the screen, as its close button would; false when none.
bool CloseOpenPanel();
// Opens "settings", "staff", "upgrade", "quests", "tasks", "signin" or "help"; for the
// documentation pictures also "languages" (settings with the list open), "event",
// "blindbox", "blindbox-draw", "blindbox-prize", "moneyman", "tip" (a money tip over the
// staff panel) and "ad" (a simulated rewarded ad). False when unknown.
bool OpenPanelByName(const std::string& name);
