/*
 * Sends each message, under one mutex, to the newest live Capture or else to standard error.
 * Captures chain through previous_, so they must be destroyed in reverse order of creation.
 */
#include "engine/log.h"

#include <iostream>
#include <mutex>

namespace engine {

namespace {
std::mutex gMutex;
Log::Capture* gCapture = nullptr;
bool gQuiet = false;
}  // namespace

void Log::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(gMutex);
  // Checked before gQuiet, so a silenced log can still be captured.
  if (gCapture) {
    gCapture->lines_.push_back(line);
    return;
  }
  if (!gQuiet) std::cerr << line << '\n';
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard<std::mutex> lock(gMutex);
  gQuiet = quiet;
}

Log::Capture::Capture() {
  std::lock_guard<std::mutex> lock(gMutex);
  previous_ = gCapture;
  gCapture = this;
}

Log::Capture::~Capture() {
  std::lock_guard<std::mutex> lock(gMutex);
  gCapture = previous_;
}

bool Log::Capture::Contains(const std::string& fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
