#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace fl {

// A linked vertex and fragment shader. Sources are written for both OpenGL 3.3 core and OpenGL ES 3.0;
// the version line is chosen for the running context.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // The compile or link log on a fault, empty on success.
    std::string build(std::string_view vertexSource, std::string_view fragmentSource);
    // "#version 330 core" on desktop OpenGL, "#version 300 es" with float precision on OpenGL ES.
    static std::string versionHeader();

    bool valid() const { return id_ != 0; }
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace fl
