/*
 * Compiles two shader bodies behind a version header that suits the running context, and links
 * them into a program owned by this object. A fault at any stage comes back as text and leaves
 * nothing of the attempt behind. All of it, the destructor included, needs a current OpenGL
 * context.
 */
#include "platform/render/GlProgram.h"

#include <utility>
#include <vector>

namespace fl {

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so an empty log still reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum kind, std::string_view body, std::string& error) {
    // GLSL wants the version line ahead of the code, so bodies must not carry one of their own.
    const std::string source = GlProgram::versionHeader() + std::string(body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_ != 0) {
        glDeleteProgram(id_);
    }
}

// The source is left with 0, so its destructor does not delete the program that moved here.
GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) {
            glDeleteProgram(id_);
        }
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

std::string GlProgram::versionHeader() {
    if (epoxy_is_desktop_gl()) {
        return "#version 330 core\n";
    }
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

std::string GlProgram::build(std::string_view vertexSource, std::string_view fragmentSource) {
    std::string error;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) {
        return error;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return error;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; it goes away with the program, so no later
    // cleanup is needed on either path below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        glDeleteProgram(program);
        return std::string("link: ") + text.data();
    }
    // The old program is dropped only after the new one has linked, so a failed rebuild leaves the
    // previous one usable. After a success, uniform locations must be looked up again.
    if (id_ != 0) {
        glDeleteProgram(id_);
    }
    id_ = program;
    return {};
}

}  // namespace fl
