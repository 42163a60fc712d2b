/*
 * Owns a framebuffer with one colour and one depth renderbuffer, and remakes them only when the
 * requested size changes. bind() has to come first, since the copies and read() use the buffers
 * and size it set. The OpenGL context must be current for each of these calls and for the
 * destructor.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>

namespace fl {

RenderTarget::~RenderTarget() {
    release();
}

// Zeroing the names makes a second call harmless and tells bind() to build anew.
void RenderTarget::release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
}

void RenderTarget::bind(int width, int height) {
    // A window shrunk to nothing can report 0×0, which still gets a 1×1 buffer.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (framebuffer_ == 0 || width != width_ || height != height_) {
        release();
        width_ = width;
        height_ = height;
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::blitToScreen() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination have the same size, so nearest filtering copies pixel for pixel.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void RenderTarget::blitInto(const RenderTarget& other) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.framebuffer_);
    // Linear filtering is allowed because only colour is copied; OpenGL rejects it for depth.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, other.width_, other.height_, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, other.framebuffer_);
    glViewport(0, 0, other.width_, other.height_);
}

Picture RenderTarget::read() const {
    Picture p;
    p.width = width_;
    p.height = height_;
    // Four bytes per pixel, widened before multiplying so a large size cannot overflow int.
    p.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
    // OpenGL returns the bottom row first.
    p.flipRows();
    return p;
}

}  // namespace fl
