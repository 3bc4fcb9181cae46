// Maps the OpenGL libraries into the process on a thread of their own while the window
// system starts on the main one. Opening the first OpenGL window otherwise loads them
// on the spot: Mesa's driver and the LLVM it compiles shaders with are over 140 MB of
// code, and binding their symbols is the largest single wait of a start. The loader
// keeps each library once, so the window's own load later only finds them there.
// Used by render/window.cpp.
#pragma once

#include <thread>

namespace render {

class GlDriverPreload {
 public:
  // Starts the loading thread (nothing in the web build, whose GL is the browser's).
  void Start();
  // Waits for the thread; also on destruction.
  void Join();
  ~GlDriverPreload() { Join(); }

 private:
  std::thread thread_;
};

}  // namespace render
