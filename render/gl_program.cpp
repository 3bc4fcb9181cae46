/*
 * Turns two GLSL source strings into a linked program, stopping at the first step that fails. Each
 * stage goes through Compile before BuildProgram links the pair; on failure the objects made so
 * far are deleted and the driver's log goes to the caller, if it asked for one.
 */
#include "render/gl_program.h"

#include "render/gl.h"

namespace render {

namespace {

// The version line every program starts with: GLSL 3.30 on the desktop, GLSL ES 3.00
// (WebGL2) in the web build, which also needs the precision of floats and ints said.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersionLine = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kVersionLine = "#version 330 core\n";
#endif

GLuint Compile(GLenum kind, const char* source, std::string* error) {
  const GLuint s = glCreateShader(kind);
  // GLSL wants the version directive ahead of other code, so it goes in as the first of two
  // strings; null lengths mean both are zero-terminated.
  const char* parts[] = {kVersionLine, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned int BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Shaders still attached are only marked for deletion and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace render
