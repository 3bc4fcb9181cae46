/*
 * Turns two build-time path macros into strings, each built on first call.
 */
#include "test_paths.h"

namespace test {

const std::string& AssetsDir() {
  static const std::string dir = FTS_TEST_ASSETS_DIR;
  return dir;
}

const std::string& GameBinary() {
  static const std::string binary = FTS_TEST_GAME_BINARY;
  return binary;
}

}  // namespace test
