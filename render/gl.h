// The OpenGL header of the front end: libepoxy's OpenGL 3.3 core on the desktop, the
// OpenGL ES 3.0 header (WebGL2) in the web build. The renderer uses only what both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
