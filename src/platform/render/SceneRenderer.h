#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/FrameStats.h"
#include "platform/render/GlProgram.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderSettings.h"

namespace fl {

class Camera;
class Light;
class Log;
class MeshRenderer;
class TextureCache;

// Draws the 3-D scene as one camera sees it: the sky, then every visible mesh renderer on the camera's
// layers, batched into one instanced draw per mesh and texture.
class SceneRenderer {
  public:
    SceneRenderer(TextureCache& textures, Log& log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders; the fault text, or empty.
    std::string init();
    // `viewport` is in pixels from the top left of a target `targetHeight` pixels high.
    void draw(const Camera& camera, const std::vector<MeshRenderer*>& renderers, const Light* light,
              const RenderSettings& settings, const Rect& viewport, int targetHeight, FrameStats& stats);

  private:
    struct Sun {
        Vector3 toLight;
        Vector3 color;
    };
    static Sun sunOf(const Light* light);
    void collect(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                 const Matrix4& viewProjection, FrameStats& stats);
    void drawSky(const Matrix4& viewProjection, const Vector3& eye, const Sun& sun, const RenderSettings& s,
                 FrameStats& stats);
    void drawBatches(const Matrix4& viewProjection, const Vector3& eye, const Sun& sun,
                     const RenderSettings& s, FrameStats& stats);

    TextureCache& textures_;
    Log& log_;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::unique_ptr<MeshLibrary> meshes_;
    GlProgram meshProgram_;
    GlProgram skyProgram_;
    DrawBatcher batcher_;
};

}  // namespace fl
