#include "platform/render/RenderSystem.h"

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

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <class T>
void removeFrom(std::vector<T*>& list, const T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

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
    const Vector2 size = surface_.drawableSize();
    target_.bind(static_cast<int>(size.x), static_cast<int>(size.y));
    FrameStats stats;
    drawCameras(size, stats);
    ui_->begin(size);
    ui_->draw(UiTree::build(engine_.world(), size), engine_.gui(), pointer_.held());
    touch_->draw(engine_.input().touchControls(), size, ui_->quads());
    ui_->end(stats);
    if (captureWanted_) {
        capture_ = target_.read();
        captureWanted_ = false;
    }
    target_.blitToScreen();
    surface_.present();
    lastFrame_ = stats;
}

void RenderSystem::drawCameras(const Vector2& size, FrameStats& stats) {
    std::vector<Camera*> order;
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled()) {
            order.push_back(c);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (order.empty()) {
        glClearColor(0.05f, 0.06f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Light* light = nullptr;
    for (const Light* l : lights_) {
        if (l->isActiveAndEnabled()) {
            light = l;
            break;
        }
    }
    const SceneContents contents{renderers_, emitters_, light, settings_};
    for (const Camera* c : order) {
        const Rect v = c->viewport;
        const Rect pixels{v.x * size.x, v.y * size.y, v.width * size.x, v.height * size.y};
        scene_->draw(*c, contents, pixels, static_cast<int>(size.y), stats);
    }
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
