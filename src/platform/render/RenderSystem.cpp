/*
 * Takes each frame from simulation to the window. Particles move first, then the camera views and
 * the interface are worked out, and their signature is compared with that of the last drawn frame
 * to decide whether to draw at all. A drawn frame puts the scene, then the interface, into
 * target_, which is read back if a capture is wanted and then copied to the surface. Components
 * enter and leave through track() and untrack(), whose lists hold plain pointers and own nothing.
 * The pointer methods hand UiPointer the same drawable size that the interface is laid out with.
 */
#include "platform/render/RenderSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/render/DebugShapes.h"

#include <algorithm>
#include <cmath>

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShapeAtlas.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TouchControlRenderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiTree.h"

namespace fl {

namespace {

// The search makes tracking the same component twice harmless; a duplicate emitter, for instance,
// would be simulated twice in a frame.
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

// Keeps the order of the items that stay, because the first enabled light wins and cameras of
// equal depth draw in list order. An item that is not in the list changes nothing.
template <class T>
void removeFrom(std::vector<T*>& list, const T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

// Members are built in the order the header declares them, not the order written here, so each
// must be declared after the ones it is given: textures_ before scene_, and pictures_, text_ and
// shapes_ before ui_.
RenderSystem::RenderSystem(Engine& engine, RenderSurface& surface)
    : engine_(engine),
      surface_(surface),
      textures_(std::make_unique<TextureCache>(engine.options().assetsDir / "pictures", engine.log())),
      pictures_(std::make_unique<TextureCache>(engine.options().assetsDir / "pictures", engine.log(),
                                               GlTexture::Wrap::Clamp, &engine.runtimePictures())),
      scene_(std::make_unique<SceneRenderer>(*textures_, engine.log())),
      text_(std::make_unique<TextDrawer>(engine.options().assetsDir / "fonts", engine.log())),
      shapes_(std::make_unique<ShapeAtlas>()),
      ui_(std::make_unique<UiRenderer>(*pictures_, *text_, *shapes_)),
      touch_(std::make_unique<TouchControlRenderer>(*text_, *shapes_)) {
    if (std::string e = scene_->init(); !e.empty()) {
        throw std::runtime_error("cannot draw: " + e);
    }
    if (std::string e = ui_->init(); !e.empty()) {
        throw std::runtime_error("cannot draw: " + e);
    }
}

// Defined here because the header only forward-declares the types behind the unique_ptrs, and
// deleting them needs the full types.
RenderSystem::~RenderSystem() = default;

void RenderSystem::sceneLoaded(const SceneContent& content) {
    settings_ = RenderSettings::fromScene(content.settings, engine_.log());
}

Vector2 RenderSystem::screenSize() const {
    return surface_.drawableSize();
}

void RenderSystem::render() {
    // Particles move in every frame, drawn or not, so catching up with the clock does not slow them.
    for (ParticleEmitter* e : emitters_) {
        if (e->isActiveAndEnabled()) {
            e->simulate(engine_.time().deltaTime());
        }
    }
    if (!drawing_) {
        return;
    }
    // Everything is worked out first; a frame that would draw just what the last drawn one did is left
    // undrawn and the window keeps showing that one.
    const Vector2 size = surface_.drawableSize();
    // Rounded to whole pixels: 1920×1080 at a scale of 0.5 gives 960×540. At a scale of 1 the
    // width is not smaller, so the scene goes straight into target_ without a second buffer.
    const Vector2 sceneSize{std::round(size.x * sceneScale_), std::round(size.y * sceneScale_)};
    const bool scaled = sceneSize.x < size.x;
    FrameStats stats;
    const bool cleared = prepareCameras(scaled ? sceneSize : size, stats);
    ui_->begin(size);
    ui_->draw(UiTree::build(engine_.world(), size), engine_.gui(), pointer_.held());
    touch_->draw(engine_.input().touchControls(), size, ui_->quads());
    // The signature is rebuilt from nothing, and only after the scene and interface are prepared,
    // since it is taken from what they are about to draw.
    signature_.clear();
    signature_.add(size.x);
    signature_.add(size.y);
    signature_.add(cleared);
    signature_.add(sceneScale_);
    scene_->sign(signature_);
    ui_->quads().sign(signature_);
    // A wanted capture or redraw forces drawing even when the signatures match. Otherwise the
    // prepared views and quads must be dropped here, or they would still be waiting when the next
    // frame adds its own.
    if (!captureWanted_ && !redrawWanted_ && signature_ == drawnSignature_) {
        scene_->forget();
        ui_->quads().discard();
        text_->frameDone();
        ++framesLeftUndrawn_;
        return;
    }
    // The signature is remembered only for a frame that is really drawn; the old one, now in
    // signature_, is cleared before its next use.
    std::swap(signature_, drawnSignature_);
    redrawWanted_ = false;
    target_.bind(static_cast<int>(size.x), static_cast<int>(size.y));
    if (cleared) {
        glClearColor(0.05f, 0.06f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (scaled) {
        sceneTarget_.bind(static_cast<int>(sceneSize.x), static_cast<int>(sceneSize.y));
        scene_->drawPrepared(stats);
        // Leaves target_ bound with its full-size viewport, which the interface drawn next relies
        // on.
        sceneTarget_.blitInto(target_);
    } else {
        scene_->drawPrepared(stats);
    }
    ui_->end(stats);
    text_->frameDone();
    // Read after the interface is drawn, so the capture includes it at full size.
    if (captureWanted_) {
        capture_ = target_.read();
        captureWanted_ = false;
    }
    target_.blitToScreen();
    surface_.present();
    lastFrame_ = stats;
}

void RenderSystem::setSceneScale(float scale) {
    // The finite check comes first because clamp would let NaN through. A scale of 0.3 becomes
    // 0.5, while NaN or infinity becomes 1.
    sceneScale_ = std::isfinite(scale) ? std::clamp(scale, kMinSceneScale, 1.0f) : 1.0f;
}

bool RenderSystem::prepareCameras(const Vector2& size, FrameStats& stats) {
    std::vector<Camera*> order;
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled()) {
            order.push_back(c);
        }
    }
    // A stable sort keeps cameras of equal depth in the order they were tracked, so their overlap
    // does not change from frame to frame.
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (order.empty()) {
        return true;  // nothing sees the scene: the frame starts from a plain background
    }
    const Light* light = nullptr;
    // Only the first enabled light in tracking order lights the scene; with none, the pointer
    // stays null and SceneRenderer uses its own default sun.
    for (const Light* l : lights_) {
        if (l->isActiveAndEnabled()) {
            light = l;
            break;
        }
    }
    SceneContents contents{renderers_, emitters_, light, settings_};
    std::vector<const std::vector<DebugLines::Segment>*> debug;
    if (const DebugLines& lines = engine_.debugLines(); lines.enabled()) {
        debugShapes_.setEnabled(true);
        debugShapes_.clear();
        addColliderOutlines(engine_.world(), debugShapes_);
        if (const auto* navigation = engine_.system<NavigationSystem>(); navigation && navigation->mesh()) {
            addNavMeshEdges(*navigation->mesh(), debugShapes_);
        }
        debug = {&debugShapes_.segments(), &lines.segments()};
        contents.debug = &debug;
    }
    for (const Camera* c : order) {
        const Rect v = c->viewport;
        // Camera viewports are fractions of the target: {0.5, 0, 0.5, 1} on 1280×720 becomes {640,
        // 0, 640, 720}.
        const Rect pixels{v.x * size.x, v.y * size.y, v.width * size.x, v.height * size.y};
        scene_->prepare(*c, contents, pixels, static_cast<int>(size.y), stats);
    }
    return false;
}

void RenderSystem::pointerDown(const Vector2& point) {
    pointer_.down(engine_.world(), screenSize(), point);
}

void RenderSystem::pointerMove(const Vector2& point) {
    pointer_.move(engine_.world(), screenSize(), point);
}

bool RenderSystem::interfaceTakes(const Vector2& point) const {
    return UiPointer::takes(engine_.world(), screenSize(), point);
}

bool RenderSystem::pointerWheel(const Vector2& point, float notches) {
    return UiPointer::wheel(engine_.world(), screenSize(), point, notches);
}

bool RenderSystem::pointerUp(const Vector2& point) {
    return pointer_.up(engine_.world(), screenSize(), point);
}

void RenderSystem::track(MeshRenderer& r) {
    addOnce(renderers_, r);
}
void RenderSystem::untrack(const MeshRenderer& r) {
    removeFrom(renderers_, r);
}
void RenderSystem::track(Camera& c) {
    addOnce(cameras_, c);
}
void RenderSystem::untrack(const Camera& c) {
    removeFrom(cameras_, c);
}
void RenderSystem::track(Light& l) {
    addOnce(lights_, l);
}
void RenderSystem::untrack(const Light& l) {
    removeFrom(lights_, l);
}

void RenderSystem::track(ParticleEmitter& e) {
    addOnce(emitters_, e);
}
void RenderSystem::untrack(const ParticleEmitter& e) {
    removeFrom(emitters_, e);
}

}  // namespace fl
