#pragma once

#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Matrix4.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class RenderSystem;

// Draws a mesh at its object: a built-in shape named by `mesh` ("box", "sphere", "capsule",
// "cylinder", "plane", "quad"), or, with `mesh` empty, the triangles given in scene data (`vertices`,
// three `triangles` indices each). `size` and `center` place the shape in the object's space without
// touching the object's scale, so a renderer can match its collider.
class MeshRenderer : public Component {
  public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void describe(TypeBuilder<MeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh)
            .field("vertices", &MeshRenderer::vertices)
            .field("triangles", &MeshRenderer::triangles)
            .field("center", &MeshRenderer::center)
            .field("size", &MeshRenderer::size)
            .field("material", &MeshRenderer::material);
    }

    std::string mesh = "box";
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    Vector3 center;
    Vector3 size = Vector3::one();
    Material material;

    ~MeshRenderer() override;
    void onEnabled() override;
    void onDisabled() override;

    // Object space → world, with the renderer's own size and centre.
    Matrix4 localToWorld() const;

  private:
    RenderSystem* system_ = nullptr;
};

}  // namespace fl
