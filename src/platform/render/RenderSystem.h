#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/DebugLines.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/UiPointer.h"
#include "platform/world/EngineSystem.h"

namespace fl {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleEmitter;
class RenderSurface;
class SceneRenderer;
class ShapeAtlas;
class TextDrawer;
class TextureCache;
class TouchControlRenderer;
class UiRenderer;

// Draws each frame in the engine's interface-and-rendering pass: every enabled camera in rising depth,
// then the interface on top and the on-screen controls over it, into an off-screen target that is copied to
// the surface. Drawing can be switched off for frames that only advance the game (catching up with real
// time); the game runs the same either way.
class RenderSystem : public EngineSystem {
  public:
    // Needs the surface's OpenGL context current; throws std::runtime_error when the shaders do not build.
    RenderSystem(Engine& engine, RenderSurface& surface);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void sceneLoaded(const SceneContent& content) override;
    void render() override;

    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    // The next drawn frame is kept as a picture.
    void captureNextFrame() { captureWanted_ = true; }
    std::optional<Picture> takeCapture() { return std::exchange(capture_, std::nullopt); }
    const FrameStats& lastFrame() const { return lastFrame_; }
    // Frames that would have drawn just what the last drawn one did, and were left undrawn.
    long long framesLeftUndrawn() const { return framesLeftUndrawn_; }
    // The next frame is drawn even if nothing changed: the window lost what it showed.
    void redrawNext() { redrawWanted_ = true; }
    // The 3-D view is drawn at this fraction of the screen's size (kMinSceneScale to 1) and stretched
    // over it; the interface is always drawn at full size.
    static constexpr float kMinSceneScale = 0.5f;
    void setSceneScale(float scale);
    float sceneScale() const { return sceneScale_; }
    const RenderSettings& settings() const { return settings_; }
    Vector2 screenSize() const;

    // Pointer presses in drawable pixels from the top left, as the window reports them.
    void pointerDown(const Vector2& point);
    void pointerMove(const Vector2& point);
    bool pointerUp(const Vector2& point);
    bool interfaceTakes(const Vector2& point) const;
    // A mouse wheel over a scroll view scrolls it; true when one did.
    bool pointerWheel(const Vector2& point, float notches);
    void cancelPointer() { pointer_.cancel(); }
    const UiPointer& pointer() const { return pointer_; }

    // Called by the components as they are enabled and disabled.
    void track(MeshRenderer& r);
    void untrack(const MeshRenderer& r);
    void track(Camera& c);
    void untrack(const Camera& c);
    void track(Light& l);
    void untrack(const Light& l);
    void track(ParticleEmitter& e);
    void untrack(const ParticleEmitter& e);

  private:
    // Prepares every enabled camera's view; true when there is none and the frame is cleared instead.
    bool prepareCameras(const Vector2& size, FrameStats& stats);

    Engine& engine_;
    RenderSurface& surface_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextureCache> pictures_;  // the interface's, stopping at their edges
    std::unique_ptr<SceneRenderer> scene_;
    DebugLines debugShapes_;  // this frame's collider outlines and navigation mesh
    std::unique_ptr<TextDrawer> text_;
    std::unique_ptr<ShapeAtlas> shapes_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<TouchControlRenderer> touch_;
    RenderTarget target_;
    RenderTarget sceneTarget_;  // the 3-D view when it is drawn smaller
    float sceneScale_ = 1.0f;
    RenderSettings settings_;
    UiPointer pointer_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleEmitter*> emitters_;
    FrameStats lastFrame_;
    std::optional<Picture> capture_;
    FrameSignature signature_;
    FrameSignature drawnSignature_;  // of the last frame drawn
    long long framesLeftUndrawn_ = 0;
    bool drawing_ = true;
    bool captureWanted_ = false;
    bool redrawWanted_ = false;
};

}  // namespace fl
