// Where the tests find this checkout's assets and the game binary built beside them.
// The paths live in one compiled file (test_paths.cpp), so no other test file holds
// a path of the checkout and ccache can hand a clone in another folder every other
// file it compiled before.
#pragma once

#include <string>

namespace test {

// The assets folder of the checkout the tests were built from.
const std::string& AssetsDir();
// The game binary of the same build.
const std::string& GameBinary();

}  // namespace test
