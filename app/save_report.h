// --print-save: every key of the preferences store (sorted; key, type, value) and
// the contents of the three task files, as a player or maintainer inspects a save.
#pragma once

#include <ostream>

void PrintSave(std::ostream& out);
