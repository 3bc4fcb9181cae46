// The open full-screen panel, by name: closing it (Esc on the desktop) and opening a
// named panel for documentation screenshots and the autoplay player.
#pragma once

#include <string>

// Closes the panel that owns the screen, as its close button would; false when none,
// or when nothing may be closed now (see PanelClosingRefused). Every close request
// (Esc, a gamepad's B, the automatic closes) comes through here.
bool CloseOpenPanel();
// True while the open panel must stay: a rewarded ad is on screen (its panel waits
// behind it, the game paused), or the blind box draws a prize that has been paid for.
bool PanelClosingRefused();
// Opens "settings", "staff", "upgrade", "quests", "tasks", "signin" or "help"; for the
// documentation pictures also "languages" (settings with the list open), "event" (the
// next event on offer), "event:KIND" (that event's panel), "event-active:KIND" (that
// event taken, its countdown bar running), "blindbox", "blindbox-draw",
// "blindbox-prize", "settings-focus" (the keyboard's focus ring on a switch), "controls"
// (the settings' Controls page), "moneyman", "tip" (a money tip over the
// staff panel), "ad" (a simulated rewarded ad), "quest-go" (the first quest's Go tapped), "theft" (a thief sent in) and
// "stack:GOOD" (the player holding a stack of GOOD, an item type's name). KIND is one of EventKindNames(). False when
// unknown.
bool OpenPanelByName(const std::string& name);
// True for every name OpenPanelByName knows, and for "none" (close the open panel).
bool IsPanelName(const std::string& name);
// The events a picture can name after "event:" and "event-active:", comma-separated.
std::string EventKindNames();
// True once the opened panel shows what its picture is of: for "blindbox-draw" a lit
// box (the running light moves on every 0.075 s), for "quest-go" the camera resting on
// the quest's target, for "theft" the thief running with the money; at once for every
// other panel.
bool PanelReadyForPicture(const std::string& name);
