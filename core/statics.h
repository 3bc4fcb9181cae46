// Static game state (single instances, the current panel, flags) is reset every
// time a game scene loads, so scenes can run one after another in one process.
#pragma once

// Registers a function that clears one piece of static state.
void RegisterStaticReset(void (*reset)());
// Runs every registered reset; called by the engine on each scene load, and by
// test fixtures that build a scene by hand.
void ResetGameStatics();
