#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLineRenderer.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/FrameStats.h"
#include "platform/render/GlProgram.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderSettings.h"

namespace fl {

class Light;
class Log;
class MeshRenderer;
class ParticleEmitter;
class TextureCache;

// What a camera may see this frame.
struct SceneContents {
    const std::vector<MeshRenderer*>& renderers;
    const std::vector<ParticleEmitter*>& emitters;
    const Light* light;
    const RenderSettings& settings;
    // Debug segments drawn over each camera's picture; none while debug drawing is off.
    const std::vector<const std::vector<DebugLines::Segment>*>* debug = nullptr;
};

// Draws the 3-D scene as one camera sees it: the sky, every visible opaque mesh renderer on the camera's
// layers batched into one instanced draw per mesh and texture, then, blended over them, the transparent
// ones (decals) and the particles.
class SceneRenderer {
  public:
    SceneRenderer(TextureCache& textures, Log& log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders; the fault text, or empty.
    std::string init();
    // A camera's view made ready to draw, on the processor only: what it sees, batched, and what the
    // shaders need. `viewport` is in pixels from the top left of a target `targetHeight` pixels high.
    void prepare(const Camera& camera, const SceneContents& scene, const Rect& viewport, int targetHeight,
                 FrameStats& stats);
    // What the prepared views would draw.
    void sign(FrameSignature& signature) const;
    // Draws the prepared views in the order they were prepared; forget() drops them undrawn.
    void drawPrepared(FrameStats& stats);
    void forget() { prepared_ = 0; }

  private:
    struct Sun {
        Vector3 toLight;
        Vector3 color;
    };
    struct View {
        GLint x = 0;
        GLint y = 0;
        GLsizei width = 0;
        GLsizei height = 0;
        CameraClear clear = CameraClear::Sky;
        Color background;
        Matrix4 viewProjection;
        Vector3 eye;
        Sun sun;
        RenderSettings settings;
        DrawBatcher opaque;
        DrawBatcher transparent;
        const std::vector<const std::vector<DebugLines::Segment>*>* debug = nullptr;
    };
    static Sun sunOf(const Light* light);
    void collect(View& view, const Camera& camera, const SceneContents& scene, FrameStats& stats);
    void collectParticles(View& view, const Camera& camera, const std::vector<ParticleEmitter*>& emitters);
    void draw(const View& view, FrameStats& stats);
    void drawSky(const Matrix4& viewProjection, const Vector3& eye, const Sun& sun, const RenderSettings& s,
                 FrameStats& stats);
    void drawBatches(const DrawBatcher& batcher, bool transparent, FrameStats& stats);
    void setMeshUniforms(const Matrix4& viewProjection, const Vector3& eye, const Sun& sun,
                         const RenderSettings& s);

    TextureCache& textures_;
    Log& log_;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::unique_ptr<MeshLibrary> meshes_;
    GlProgram meshProgram_;
    GlProgram skyProgram_;
    std::vector<View> views_;  // kept from frame to frame for their storage
    std::size_t prepared_ = 0;
    std::optional<std::uint32_t> quad_;
    std::unique_ptr<DebugLineRenderer> debugLines_;  // made the first time lines are drawn
};

}  // namespace fl
