/*
 * Owns one OpenGL texture name for the object's life and fills it from a picture, at construction
 * and on later uploads.
 */
#include "platform/render/GlTexture.h"

namespace fl {

GlTexture::GlTexture(const Picture& picture, Wrap wrap) : wrap_(wrap) {
    glGenTextures(1, &id_);
    upload(picture);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &id_);
}

void GlTexture::bind(GLenum unit) const {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, id_);
}

void GlTexture::upload(const Picture& picture) {
    static const std::uint8_t kWhite[4] = {255, 255, 255, 255};
    // An empty picture becomes one white pixel, which leaves a colour unchanged when multiplied
    // with it.
    const bool empty = picture.empty();
    width_ = empty ? 1 : picture.width;
    height_ = empty ? 1 : picture.height;
    // This replaces the 2D texture bound to whichever unit is active.
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 empty ? kWhite : picture.pixels.data());
    // The smaller levels are made from level 0, so this must follow each upload of pixels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = wrap_ == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace fl
