/*
 * Gathers textured rectangles as vertices on the CPU and draws them in order with few calls. add()
 * appends two triangles and extends the last run, or opens a new one when the texture or clip
 * changes; flush() uploads all vertices together, draws run by run and empties the batch. sign()
 * reads the same pending data, so it must come before flush(). Runs hold plain pointers to their
 * textures, which must stay alive until the batch is flushed or discarded.
 */
#include "platform/render/QuadBatch.h"

#include "platform/render/FrameSignature.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/GlTexture.h"

namespace fl {

namespace {

void applyClip(const std::optional<Rect>& clip, int viewportHeight) {
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // OpenGL counts rows from the bottom; a pixel is inside when its centre is.
    const long x0 = std::lround(clip->x);
    // Edges are rounded rather than the width, so neighbours meet: x 10.4 with width 5.3 covers
    // pixels 10 to 15, and a clip starting at 15.7 begins at 16.
    const long x1 = std::lround(clip->x + clip->width);
    const long top = std::lround(clip->y);
    const long bottom = std::lround(clip->y + clip->height);
    glEnable(GL_SCISSOR_TEST);
    // With a height of 600, a clip whose bottom is at 150 starts at row 450. Negative sizes become
    // 0, as glScissor rejects them.
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(viewportHeight - bottom),
              static_cast<GLsizei>(std::max(0L, x1 - x0)), static_cast<GLsizei>(std::max(0L, bottom - top)));
}

}  // namespace

QuadBatch::QuadBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // Must be bound before the attribute pointers are set, because each pointer records the
    // current array buffer in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

void QuadBatch::add(const GlTexture& texture, const Rect& s, const Rect& uv, const Color& c) {
    if (s.width <= 0.0f || s.height <= 0.0f || c.a <= 0.0f) {
        return;
    }
    if (clip_ && (s.x >= clip_->x + clip_->width || s.x + s.width <= clip_->x ||
                  s.y >= clip_->y + clip_->height || s.y + s.height <= clip_->y)) {
        return;
    }
    // Only the last run can grow: textures A, B, A make three runs, since merging the two A runs
    // would change what covers what.
    if (runs_.empty() || runs_.back().texture != &texture || runs_.back().clip != clip_) {
        runs_.push_back({&texture, vertices_.size(), 0, clip_});
    }
    const float x1 = s.x + s.width;
    const float y1 = s.y + s.height;
    const float u1 = uv.x + uv.width;
    const float v1 = uv.y + uv.height;
    const Vertex corners[6] = {
        {s.x, s.y, uv.x, uv.y, c.r, c.g, c.b, c.a}, {x1, s.y, u1, uv.y, c.r, c.g, c.b, c.a},
        {x1, y1, u1, v1, c.r, c.g, c.b, c.a},       {s.x, s.y, uv.x, uv.y, c.r, c.g, c.b, c.a},
        {x1, y1, u1, v1, c.r, c.g, c.b, c.a},       {s.x, y1, uv.x, v1, c.r, c.g, c.b, c.a}};
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    runs_.back().count += 6;
    ++quads_;
}

// The clip is kept, so it still applies to quads added afterwards.
void QuadBatch::discard() {
    vertices_.clear();
    runs_.clear();
    quads_ = 0;
}

void QuadBatch::sign(FrameSignature& signature) const {
    signature.addAll(vertices_);
    for (const Run& run : runs_) {
        signature.add(run.texture);
        signature.add(run.first);
        signature.add(run.count);
        // Signed separately so that no clip differs from a clip equal to the default Rect.
        signature.add(run.clip.has_value());
        const Rect clip = run.clip.value_or(Rect{});
        for (const float v : {clip.x, clip.y, clip.width, clip.height}) {
            signature.add(v);
        }
    }
}

int QuadBatch::flush() {
    int calls = 0;
    if (!vertices_.empty()) {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        // Capacity counts vertices, not bytes. Growing to double the need spares a reallocation
        // when the next batch is somewhat larger.
        if (vertices_.size() > capacity_) {
            capacity_ = vertices_.size() * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                        vertices_.data());
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        for (const Run& run : runs_) {
            // Scissor boxes are measured from the window's corner, so the viewport's own offset is
            // added to its height.
            applyClip(run.clip, viewport[1] + viewport[3]);
            run.texture->bind();
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
            ++calls;
        }
        glBindVertexArray(0);
        // A scissor left on would also cut later drawing and clears.
        glDisable(GL_SCISSOR_TEST);
    }
    discard();
    return calls;
}

}  // namespace fl
