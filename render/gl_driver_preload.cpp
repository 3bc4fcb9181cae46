#include "render/gl_driver_preload.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <string>

namespace render {

namespace {

#ifndef __EMSCRIPTEN__
// The libraries SDL and the GL dispatch library open for an X11 or Wayland window, with
// the flags they open them with, so nothing is left to bind when they do. Each one is
// kept open for the rest of the run, as they keep theirs.
void LoadGlLibraries() {
  void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
  dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
  dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  // Mesa keeps its drivers in dri/ beside the GL library: one file for every GPU,
  // linked under each driver's name, so the software one (always there) is that file.
  link_map* map = nullptr;
  if (!gl || dlinfo(gl, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return;
  std::string dir = map->l_name;
  const std::size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return;
  dir.resize(slash + 1);
  dlopen((dir + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}
#endif

}  // namespace

void GlDriverPreload::Start() {
#ifndef __EMSCRIPTEN__
  if (!thread_.joinable()) thread_ = std::thread(LoadGlLibraries);
#endif
}

void GlDriverPreload::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace render
