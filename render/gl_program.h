// Compiling and linking GLSL programs for the passes of the renderer.
#pragma once

#include <string>

namespace render {

// The linked program, or 0 with the compiler's message in *error. The sources carry no
// version line: the platform's own is put before them.
unsigned int BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace render
