/*
 * Keeps an enabled camera registered with the render system and builds its view and projection
 * matrices. The camera does nothing about registration when the engine has no render system.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

Camera::~Camera() {
    // system_ stays set after onDisabled, so a camera disabled earlier is untracked a second time
    // here.
    if (system_ != nullptr) {
        system_->untrack(*this);
    }
}

void Camera::onEnabled() {
    system_ = engine().system<RenderSystem>();
    if (system_ != nullptr) {
        system_->track(*this);
    }
}

void Camera::onDisabled() {
    if (system_ != nullptr) {
        system_->untrack(*this);
    }
}

Matrix4 Camera::viewMatrix() const {
    return Matrix4::view(transform().position(), transform().rotation());
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    const Camera defaults;
    const bool fovOk = std::isfinite(fieldOfView) && fieldOfView > 0.0f && fieldOfView < 180.0f;
    // The planes are judged and replaced as a pair: near 600 with far 500 becomes 0.1 and 500,
    // since mixing one default in could still leave them out of order.
    const bool planesOk = std::isfinite(nearClipPlane) && std::isfinite(farClipPlane) &&
                          nearClipPlane > 0.0f && farClipPlane > nearClipPlane;
    const bool aspectOk = std::isfinite(aspect) && aspect > 0.0f;
    return Matrix4::perspective(fovOk ? fieldOfView : defaults.fieldOfView, aspectOk ? aspect : 1.0f,
                                planesOk ? nearClipPlane : defaults.nearClipPlane,
                                planesOk ? farClipPlane : defaults.farClipPlane);
}

}  // namespace fl
