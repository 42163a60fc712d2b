#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Matrix4.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class RenderSystem;

enum class CameraClear { Sky = 0, SolidColor = 1, DepthOnly = 2 };

// A view into the scene from its object, looking along the object's forward axis. Cameras draw in rising
// `depth`; each draws only the objects whose layer bit is set in `cullingMask`. `viewport` is the part
// of the screen it draws to, in fractions of it (x, y from the top left, width, height).
class Camera : public Component {
  public:
    static constexpr const char* kTypeName = "Camera";
    static void describe(TypeBuilder<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("cullingMask", &Camera::cullingMask)
            .field("depth", &Camera::depth)
            .field("clearFlags", &Camera::clearFlags)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("viewport", &Camera::viewport);
    }

    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;
    int cullingMask = -1;
    int depth = 0;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.1f, 0.12f, 0.15f, 1.0f};
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};

    ~Camera() override;
    void onEnabled() override;
    void onDisabled() override;

    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }
    Matrix4 viewMatrix() const;
    // Unusable values (a field of view outside (0, 180), planes out of order) are replaced by the
    // defaults here rather than producing a broken view.
    Matrix4 projectionMatrix(float aspect) const;

  private:
    RenderSystem* system_ = nullptr;
};

}  // namespace fl
