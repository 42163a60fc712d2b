/*
 * Turns camera views into OpenGL draws in two stages. prepare() fills a reusable View with the
 * camera's matrices, sun, settings and batched instances without drawing; sign() then describes
 * the prepared views so the caller can tell whether anything changed. After that either
 * drawPrepared() draws them in order or forget() drops them, and both reset the count for the next
 * frame. init() must succeed before anything is prepared, because it makes the mesh library that
 * collecting uses. Opaque and transparent batches share one instance buffer, refilled before each
 * set is drawn.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"
#include "platform/services/Log.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

void setVector(GLint location, const Vector3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}
// Alpha is left out; these uniforms take three components.
void setColor(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, Log& log) : textures_(textures), log_(log) {}

SceneRenderer::~SceneRenderer() {
    // The mesh library was given the instance buffer's name, so it goes before that buffer is
    // deleted.
    meshes_.reset();
    if (instanceBuffer_ != 0) {
        glDeleteBuffers(1, &instanceBuffer_);
        glDeleteVertexArrays(1, &emptyVao_);
    }
}

std::string SceneRenderer::init() {
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    // The instance buffer must already have its name here, because the library is built around it.
    meshes_ = std::make_unique<MeshLibrary>(instanceBuffer_, log_);
    if (std::string e = meshProgram_.build(shaders::kMeshVertex, shaders::kMeshFragment); !e.empty()) {
        return "mesh shader: " + e;
    }
    if (std::string e = skyProgram_.build(shaders::kSkyVertex, shaders::kSkyFragment); !e.empty()) {
        return "sky shader: " + e;
    }
    // A uniform can only be set on the program in use. The sampler keeps texture unit 0 from then
    // on, so it is not set again per frame.
    meshProgram_.use();
    glUniform1i(meshProgram_.uniform("uTexture"), 0);
    return {};
}

// The light shines along its forward axis, so the direction towards it is the reverse. Intensity
// is multiplied into the colour without a limit: a red of 0.9 at intensity 2 becomes 1.8. With no
// light, a warm sun from above stands in.
SceneRenderer::Sun SceneRenderer::sunOf(const Light* light) {
    if (light == nullptr) {
        return {Vector3{0.35f, 0.8f, -0.45f}.normalized(), {1.0f, 0.97f, 0.9f}};
    }
    const float k = light->intensity;
    return {(-light->transform().forward()).normalized(),
            {light->color.r * k, light->color.g * k, light->color.b * k}};
}

void SceneRenderer::prepare(const Camera& camera, const SceneContents& scene, const Rect& viewport,
                            int targetHeight, FrameStats& stats) {
    const auto w = static_cast<GLsizei>(viewport.width);
    const auto h = static_cast<GLsizei>(viewport.height);
    // An empty viewport prepares nothing, which also keeps the aspect ratio below from dividing by
    // zero.
    if (w <= 0 || h <= 0) {
        return;
    }
    // Views past prepared_ are left over from earlier frames and are reused; the list grows only
    // when more are needed than ever before.
    if (prepared_ == views_.size()) {
        views_.emplace_back();
    }
    View& view = views_[prepared_++];
    view.x = static_cast<GLint>(viewport.x);
    // OpenGL counts rows from the bottom. The top half of a 720-pixel target has y 0 and height
    // 360, so it starts at row 360.
    view.y = static_cast<GLint>(static_cast<float>(targetHeight) - viewport.y - viewport.height);
    view.width = w;
    view.height = h;
    view.clear = camera.clearFlags;
    view.background = camera.backgroundColor;
    view.viewProjection =
        camera.projectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * camera.viewMatrix();
    view.eye = camera.transform().position();
    view.sun = sunOf(scene.light);
    view.settings = scene.settings;
    view.debug = scene.debug;
    // Comes last because culling builds its frustum from the viewProjection set above.
    collect(view, camera, scene, stats);
}

// Covers only the first prepared_ views, as the rest hold old data. A value that affects the
// picture but is not added here can change without causing a redraw, so a new View or settings
// field that is drawn must be added too.
void SceneRenderer::sign(FrameSignature& signature) const {
    for (std::size_t i = 0; i < prepared_; ++i) {
        const View& v = views_[i];
        for (const GLint n : {v.x, v.y, v.width, v.height, static_cast<GLint>(v.clear)}) {
            signature.add(n);
        }
        signature.add(v.viewProjection.m);
        for (const Vector3& p : {v.eye, v.sun.toLight, v.sun.color}) {
            for (const float f : {p.x, p.y, p.z}) {
                signature.add(f);
            }
        }
        const RenderSettings& s = v.settings;
        for (const Color& c :
             {v.background, s.ambientSky, s.ambientGround, s.skyTop, s.skyHorizon, s.skyGround}) {
            for (const float f : {c.r, c.g, c.b, c.a}) {
                signature.add(f);
            }
        }
        signature.add(s.fogDensity);
        if (v.debug != nullptr) {
            for (const auto* lines : *v.debug) {
                signature.add(static_cast<GLint>(lines->size()));
            }
        }
        for (const DrawBatcher* b : {&v.opaque, &v.transparent}) {
            signature.addAll(b->batches());
            signature.addAll(b->instances());
        }
    }
}

void SceneRenderer::drawPrepared(FrameStats& stats) {
    for (std::size_t i = 0; i < prepared_; ++i) {
        draw(views_[i], stats);
    }
    // Only the count is reset, so the views keep their storage for the next frame.
    prepared_ = 0;
}

void SceneRenderer::draw(const View& view, FrameStats& stats) {
    glViewport(view.x, view.y, view.width, view.height);
    // glClear ignores the viewport but obeys the scissor, so without it one camera's clear would
    // wipe the pictures of the others. It is switched off again afterwards because it would also
    // clip later draws and framebuffer copies.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    const Color& bg = view.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(view.clear == CameraClear::DepthOnly ? GL_DEPTH_BUFFER_BIT
                                                 : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Uniforms stay with their program, so the transparent batches still have these values after
    // the sky has switched programs.
    setMeshUniforms(view.viewProjection, view.eye, view.sun, view.settings);
    drawBatches(view.opaque, false, stats);
    // After the opaque meshes, on the far plane, so only the pixels they leave open are shaded.
    if (view.clear == CameraClear::Sky) {
        drawSky(view.viewProjection, view.eye, view.sun, view.settings, stats);
    }
    drawBatches(view.transparent, true, stats);
    if (view.debug != nullptr) {
        if (!debugLines_) {
            debugLines_ = std::make_unique<DebugLineRenderer>();
        }
        debugLines_->draw(view.viewProjection, *view.debug);
    }
}

void SceneRenderer::collect(View& view, const Camera& camera, const SceneContents& scene, FrameStats& stats) {
    const Frustum frustum(view.viewProjection);
    // The view is reused, so last frame's batches must go first.
    view.opaque.clear();
    view.transparent.clear();
    for (MeshRenderer* r : scene.renderers) {
        if (!r->isActiveAndEnabled() || !camera.seesLayer(r->gameObject().layer())) {
            continue;
        }
        const auto mesh = meshes_->meshFor(*r);
        if (!mesh) {
            continue;
        }
        const Matrix4 model = r->localToWorld();
        // The bounds are moved into the world before the test. Counts are per camera: a mesh seen
        // by two cameras is counted as drawn twice, and one on a hidden layer is counted neither
        // as drawn nor as culled.
        if (!frustum.intersects(meshes_->mesh(*mesh).bounds().transformed(model))) {
            ++stats.meshesCulled;
            continue;
        }
        const Material& m = r->material;
        // A texture that is not found falls back to id 0, so the mesh is still drawn.
        const std::uint32_t texture = textures_.find(m.texture).value_or(0);
        (m.transparent ? view.transparent : view.opaque)
            .add({*mesh, texture},
                 {model.m,
                  m.color,
                  {m.tiling.x, m.tiling.y, m.unlit ? 1.0f : 0.0f, std::max(0.0f, m.tileSize)}});
        ++stats.meshesDrawn;
    }
    collectParticles(view, camera, scene.emitters);
    // Both batchers are finished only after the particles are in, since those share the
    // transparent one with the decals.
    view.opaque.finish();
    view.transparent.finish();
}

// Adds each particle as an unlit quad with 1×1 tiling and a tile size of 0. Particles are not
// tested against the frustum and do not count towards the mesh figures.
void SceneRenderer::collectParticles(View& view, const Camera& camera,
                                     const std::vector<ParticleEmitter*>& emitters) {
    if (!quad_) {
        quad_ = meshes_->shape(PrimitiveShape::Quad);
    }
    // Quads turned as the camera is face it, whatever their place.
    const Quaternion facing = camera.transform().rotation();
    for (const ParticleEmitter* e : emitters) {
        if (!e->isActiveAndEnabled() || !camera.seesLayer(e->gameObject().layer())) {
            continue;
        }
        const std::uint32_t texture = textures_.find(e->texture).value_or(0);
        for (const Particle& p : e->particles()) {
            const float size = e->sizeAt(p);
            view.transparent.add(
                {*quad_, texture},
                {Matrix4::trs(p.position, facing, {size, size, size}).m, e->colorAt(p), {1, 1, 1, 0}});
        }
    }
}

void SceneRenderer::drawSky(const Matrix4& viewProjection, const Vector3& eye, const Sun& sun,
                            const RenderSettings& s, FrameStats& stats) {
    // Sets its own depth state because drawBatches() returns early when there is nothing opaque.
    // The test must accept equal depth: the sky lies on the far plane, the very value the depth
    // buffer is cleared to.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyProgram_.use();
    glUniformMatrix4fv(skyProgram_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                       viewProjection.inverse().m.data());
    setVector(skyProgram_.uniform("uCameraPosition"), eye);
    setVector(skyProgram_.uniform("uToLight"), sun.toLight);
    setVector(skyProgram_.uniform("uLightColor"), sun.color);
    setColor(skyProgram_.uniform("uSkyTop"), s.skyTop);
    setColor(skyProgram_.uniform("uSkyHorizon"), s.skyHorizon);
    setColor(skyProgram_.uniform("uSkyGround"), s.skyGround);
    // The three vertices have no attributes, but a core profile still needs a vertex array bound
    // in order to draw.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_DEPTH_TEST);
    // Depth writes must be back on before the next view, because glClear leaves depth untouched
    // while they are masked.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void SceneRenderer::setMeshUniforms(const Matrix4& viewProjection, const Vector3& eye, const Sun& sun,
                                    const RenderSettings& s) {
    meshProgram_.use();
    glUniformMatrix4fv(meshProgram_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    setVector(meshProgram_.uniform("uToLight"), sun.toLight);
    setVector(meshProgram_.uniform("uLightColor"), sun.color);
    setColor(meshProgram_.uniform("uAmbientSky"), s.ambientSky);
    setColor(meshProgram_.uniform("uAmbientGround"), s.ambientGround);
    setColor(meshProgram_.uniform("uFogColor"), s.skyHorizon);
    glUniform1f(meshProgram_.uniform("uFogDensity"), s.fogDensity);
    setVector(meshProgram_.uniform("uCameraPosition"), eye);
}

void SceneRenderer::drawBatches(const DrawBatcher& batcher, bool transparent, FrameStats& stats) {
    const auto& instances = batcher.instances();
    if (instances.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Grows to twice the need so a slowly growing scene does not reallocate every frame: 100
    // instances make room for 200, and 201 then make room for 402. The buffer keeps its name, so
    // vertex arrays that refer to it stay valid.
    if (instances.size() > instanceCapacity_) {
        instanceCapacity_ = instances.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                    instances.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    meshProgram_.use();
    if (transparent) {
        // Blended over the opaque scene without hiding each other; pulled towards the camera a little so
        // a decal lying on a surface wins over it.
        glDepthMask(GL_FALSE);
        // Quads and decals are drawn from both sides.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(
            GL_CW);  // corners counter-clockwise in our left-handed world come out clockwise on screen
        glDisable(GL_BLEND);
    }
    // Each batch is one instanced draw of `count` instances, starting at `first` in the buffer
    // filled above.
    for (const Batch& b : batcher.batches()) {
        textures_.texture(b.key.texture).bind();
        meshes_->mesh(b.key.mesh).drawInstances(b.first, b.count);
        ++stats.drawCalls;
    }
    // Puts back the state that later passes expect; the depth mask matters most, since the
    // transparent pass turned it off and the next depth clear needs it.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace fl
