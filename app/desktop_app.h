// The desktop loop: the window, the front end and the sound device around the
// same game scene the headless runner runs; also --screenshot.
#pragma once

#include <string>

#include "app/command_line.h"

int RunDesktop(const Options& options);
// Shows a start-up failure in a message box, for a player who started the game from
// a desktop and sees no terminal.
void ShowStartupError(const std::string& text);
