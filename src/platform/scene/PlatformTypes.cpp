/*
 * Enters the engine layer's own component types in a registry, with one add call for each and the
 * default priority of 0. The registry does the real work on the first call for a type: it records
 * the factory, the overridden hooks and whatever the type describes about itself.
 */
#include "platform/scene/PlatformTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/FreeCursor.h"
#include "platform/input/OnScreenControls.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/DamageIndicator.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnStart.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace fl {

void registerPlatformTypes(ComponentRegistry& registry) {
    // A type listed here has to derive from Component, have a kTypeName and be constructible
    // without arguments, or add does not compile. Running the list again on the same registry
    // builds no second entry; it only sets the priorities back to 0.
    registry.add<Image>();
    registry.add<DamageIndicator>();
    registry.add<Text>();
    registry.add<Button>();
    registry.add<Slider>();
    registry.add<Toggle>();
    registry.add<ScrollView>();
    registry.add<OnStart>();
    registry.add<RectLayout>();
    registry.add<ScreenLayout>();
    registry.add<MeshRenderer>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<ParticleEmitter>();
    registry.add<Rigidbody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<MeshCollider>();
    registry.add<AudioSource>();
    registry.add<AudioListener>();
    registry.add<OnScreenControls>();
    registry.add<FreeCursor>();
    registry.add<NavMeshAgent>();
}

}  // namespace fl
