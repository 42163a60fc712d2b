/*
 * Registers the renderer with the render system while it is enabled and works out where its mesh
 * stands in the world.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

MeshRenderer::~MeshRenderer() {
    if (system_ != nullptr) {
        system_->untrack(*this);
    }
}

void MeshRenderer::onEnabled() {
    system_ = engine().system<RenderSystem>();
    if (system_ != nullptr) {
        system_->track(*this);
    }
}

void MeshRenderer::onDisabled() {
    if (system_ != nullptr) {
        system_->untrack(*this);
    }
}

// The rightmost factor acts first: with size 2 and center (0,1,0), the corner (0.5,0.5,0.5)
// becomes (1,1,1), then (1,2,1), and only then is moved by the object.
Matrix4 MeshRenderer::localToWorld() const {
    const Transform& t = transform();
    return Matrix4::trs(t.position(), t.rotation(), t.lossyScale()) * Matrix4::translation(center) *
           Matrix4::scale(size);
}

}  // namespace fl
