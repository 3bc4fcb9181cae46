// The headless runner: the loading scene, then Scene1, run for N seconds of game
// time at a fixed frame length as fast as the machine allows, then one summary line.
#pragma once

#include <ostream>

#include "app/command_line.h"

int RunHeadless(const Options& options, std::ostream& out);
