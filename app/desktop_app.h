// The desktop loop: the window, the front end and the sound device around the
// same game scene the headless runner runs; also --screenshot.
#pragma once

#include "app/command_line.h"

int RunDesktop(const Options& options);
