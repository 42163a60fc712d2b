/*
 * Keeps the light registered with the render system from enabling until it is disabled or
 * destroyed; without a render system it does nothing.
 */
#include "platform/render/Light.h"

#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"

namespace fl {

Light::~Light() {
    if (system_ != nullptr) {
        system_->untrack(*this);
    }
}

void Light::onEnabled() {
    system_ = engine().system<RenderSystem>();
    if (system_ != nullptr) {
        system_->track(*this);
    }
}

void Light::onDisabled() {
    if (system_ != nullptr) {
        system_->untrack(*this);
    }
}

}  // namespace fl
